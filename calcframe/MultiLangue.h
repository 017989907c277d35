// The multi-language component every calculator window carries, created last with the window.
// It translates nothing yet.
#pragma once

#include <QObject>

namespace calcframe {

class TtovkML : public QObject {
    Q_OBJECT
public:
    explicit TtovkML(QObject* owner);
};

}  // namespace calcframe
