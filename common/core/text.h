// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Text routines that the launcher's settings files and the calculators' language files share:
// both are read line by line, with blanks around names and values, whole numbers and lines made of
// fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

// The text without the blanks (spaces and tabs) at either end. Other white space, a carriage
// return among it, stays: it is part of what the file says.
std::string TrimBlanks(std::string_view text);

// A whole number in decimal: one optional sign ("+" or "-"), then digits and nothing else, within
// 32 bits. False, with value unchanged, for any other text.
bool ParseInt32(std::string_view text, std::int32_t& value);

// The value of digits in base (2 to 36): at least one digit, no sign, no prefix and nothing else,
// within 32 bits unsigned. False, with value unchanged, for any other text.
bool ParseUInt32(std::string_view digits, int base, std::uint32_t& value);

// Empties every slot, then stores the pieces of text between separators in slots 0, 1, ... in
// order: "a|b" fills slots 0 and 1, "|a" leaves slot 0 empty and puts "a" in slot 1, an empty
// text leaves every slot empty. Pieces beyond the last slot are dropped; the result is how many
// of the dropped pieces were not empty (0 when everything fitted).
std::size_t SplitFields(std::string_view text, char separator, std::span<std::string> slots);

}  // namespace korvane
