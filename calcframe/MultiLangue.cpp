#include "MultiLangue.h"

namespace calcframe {

TtovkML::TtovkML(QObject* owner) : QObject(owner) {}

}  // namespace calcframe
