// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Splitting texts into fields.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace menu {

// A command's actions: at most this many fields are kept.
constexpr int kFieldSlots = 1001;
using TFieldSlots = std::array<std::string, kFieldSlots>;

// Empties every slot, then stores the parts of text between separators in slots 0, 1, ... in
// order: "a|b" fills slots 0 and 1, "|a" leaves slot 0 empty and puts "a" in slot 1, an empty
// text leaves every slot empty. Parts beyond the last slot are dropped; the result is how many
// of the dropped parts were not empty (0 when everything fitted): the actions that were lost.
std::size_t SplitFields(char separator, std::string_view text, TFieldSlots& slots);

// The index of the last non-empty slot, or -1 when all are empty.
int LastFilledIndex(const TFieldSlots& slots);

}  // namespace menu
