// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The roof slope conversion, without any window: from the texts of the two fields and the mode
// to the new text of the other field and the result text.
#pragma once

#include <string>

namespace roof_slope {

// Which radio button is selected: DegBtn converts degrees to percent, PourcBtn the reverse.
enum class TMode { Degrees, Percent };

struct TConversion {
    std::string otherFieldText;  // the degrees-to-percent mode writes the percent field, and back
    std::string resultText;
};

// Converts both texts (degrees first, whatever the mode, so a non-number in either one stops the
// conversion with EConvertError), then the slope in the chosen direction, rounded to hundredths
// to nearest. An angle whose tangent is too large for the rounding (exactly 90 degrees) raises
// EInvalidOp. Leaves the rounding direction as it found it.
TConversion ConvertSlope(const std::string& degreesText, const std::string& percentText, TMode mode);

}  // namespace roof_slope
