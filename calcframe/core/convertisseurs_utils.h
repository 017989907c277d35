// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Turning the text of an entry field into a number. "," and "." are both accepted as the decimal
// mark whatever the locale, and a text that is no number raises EConvertError with one fixed
// French message.
#pragma once

#include <string>

namespace korvane {

// A copy of text in which every "." and every "," is the locale decimal separator.
std::string NormalizeDecimalSeparator(const std::string& text);

// Parses the normalised text. On success stores the double in value and returns true; otherwise
// returns false and leaves value untouched. The digits are accumulated and scaled in extended
// precision to nearest; the result is narrowed to a double in the direction in force (EOverflow
// when it lies beyond the double range).
bool TryTextToFloat(const std::string& text, double& value);

// The value TryTextToFloat gives, or EConvertError naming the text as it was passed in.
double TextToFloat(const std::string& text);

}  // namespace korvane
