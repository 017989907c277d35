// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The shortest text of a number that reads back the same, as written into an entry field.
#pragma once

#include <string>

namespace roof_slope {

// At most 15 significant digits without trailing zeros, the locale decimal separator only when
// the value is not whole, a leading "-" for a negative value, and the exponent form
// (mantissa, "E", exponent) only from 10^15 up: 100 → "100", 16.7 → "16,7", 2e15 → "2E15".
// The text is the same under every rounding direction. A value that is not finite is a
// programming error (std::logic_error).
std::string GeneralNumberText(double value);

}  // namespace roof_slope
