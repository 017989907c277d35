// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "roof_slope/slope_calc.h"

#include <cmath>
#include <numbers>

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/fpenv.h"
#include "roof_slope/number_text.h"

namespace roof_slope {

using korvane::Extended;

namespace {

// The extended value nearest to pi; 180 and 100 are exact.
constexpr Extended kPi = std::numbers::pi_v<Extended>;

// tan and arctan in extended precision, checked like the other operations: a fault found in the
// status flags is raised, never carried on as a NaN.
Extended FTan(Extended x)
{
    korvane::ClearFloatingPointFaults();
    const Extended r = korvane::Materialize(tanl(korvane::Materialize(x)));
    korvane::CheckFloatingPoint();
    return r;
}

Extended FArcTan(Extended x)
{
    korvane::ClearFloatingPointFaults();
    const Extended r = korvane::Materialize(atanl(korvane::Materialize(x)));
    korvane::CheckFloatingPoint();
    return r;
}

// To hundredths in the direction in force, which this program leaves to nearest. A value too
// large for the 64-bit whole number the rounding works through (the tangent at 90 degrees)
// raises EInvalidOp.
double ToHundredths(Extended x)
{
    return korvane::RoundTo(korvane::Narrow(x), -2);
}

}  // namespace

TConversion ConvertSlope(const std::string& degreesText, const std::string& percentText, TMode mode)
{
    using namespace korvane;
    // Both fields every time, the degrees first: a non-number in the disabled field counts too.
    const double degrees = TextToFloat(degreesText);
    const double percent = TextToFloat(percentText);

    if (mode == TMode::Degrees) {
        const Extended x = FDiv(FMul(kPi, degrees), 180);
        const double slope = ToHundredths(FMul(FTan(x), 100));
        return {GeneralNumberText(slope),
                Format("Votre toit a une pente de %f degrés, soit %f pourcents.", {degrees, slope})};
    }
    const Extended a = FArcTan(FDiv(percent, 100));
    const double angle = ToHundredths(FDiv(FMul(a, 180), kPi));
    return {GeneralNumberText(angle),
            Format("Votre toit a une pente de %f pourcents, soit %f degrés.", {percent, angle})};
}

}  // namespace roof_slope
