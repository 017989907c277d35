// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/tovkLib.h"

#include "common/core/text.h"

namespace menu {

std::size_t SplitFields(char separator, std::string_view text, TFieldSlots& slots)
{
    return korvane::SplitFields(text, separator, slots);
}

int LastFilledIndex(const TFieldSlots& slots)
{
    for (int i = kFieldSlots - 1; i >= 0; --i) {
        if (!slots[static_cast<std::size_t>(i)].empty())
            return i;
    }
    return -1;
}

}  // namespace menu
