// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/errors.h"

namespace korvane {

std::string ErrorReportText(const std::string& message)
{
    // Compared as unsigned bytes: in UTF-8 the last byte of an accented letter is above 0x7F,
    // just as its code is above that of "." as a character.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

}  // namespace korvane
