// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floating-point environment of the calculators: extended precision, a process-wide
// rounding direction, and the faults that are raised as errors instead of being masked.
//
// Hardware traps stay masked: every operation that can fault goes through a checked helper that
// tests the status flags right after it and raises EInvalidOp, EZeroDivide or EOverflow.
// Each helper also keeps the optimiser from folding the operation or moving it across a change
// of direction (the core is built with -frounding-math as well).
#pragma once

#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace korvane {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the calculators need the x87 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<double>::digits == 53, "double must be IEEE binary64");

// The answers depend on every operation rounding where the code says, in the direction in force.
// Fast-math lets the compiler reassociate, drop NaN and infinity checks and ignore the direction;
// a wider evaluation format (x87 for doubles, FLT_EVAL_METHOD 2) rounds doubles twice. Either
// silently changes the results, so such a build stops here.
#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "Korvane cannot be built in fast-math mode (-ffast-math, -Ofast, -ffinite-math-only): it changes the answers"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "Korvane needs doubles evaluated in their own format (FLT_EVAL_METHOD 0, SSE): this compiler evaluates them wider"
#endif

enum class TRoundingMode { rmNearest, rmDown, rmUp, rmTruncate };

// Sets the direction in force for every later operation and makes it the process default, so that
// it survives the reset that follows a floating-point error. Returns the previous direction.
TRoundingMode SetRoundMode(TRoundingMode mode);
TRoundingMode GetRoundMode();

// The x87 control word (rounding, precision and exception-mask bits).
std::uint16_t Get8087CW();
void Set8087CW(std::uint16_t cw);
// The control word the unit is reset to after a floating-point error.
std::uint16_t Default8087CW();

// Clears the status flags and puts the unit back to the process default control word.
void ResetFloatingPointUnit();

// Raises the error for a pending invalid-operation, division-by-zero or overflow flag (in that
// order of precedence), after resetting the unit; does nothing when none is set.
void CheckFloatingPoint();
// Clears the three fault flags so that a later check sees only what follows.
void ClearFloatingPointFaults();

// Keeps the compiler from folding, hoisting or sinking a value across this point.
template <class T>
inline T Materialize(T value)
{
    asm volatile("" : "+m"(value) : : "memory");
    return value;
}

// Checked operations in extended precision, rounded in the direction in force.
Extended FAdd(Extended a, Extended b);
Extended FSub(Extended a, Extended b);
Extended FMul(Extended a, Extended b);
Extended FDiv(Extended a, Extended b);
// Narrowing to a double in the direction in force (EOverflow beyond the double range).
double Narrow(Extended x);

// x rounded to a whole number in the direction in force; EInvalidOp outside the 64-bit range.
std::int64_t Round(Extended x);
// The whole part of x, toward zero whatever the direction; EInvalidOp outside the 64-bit range.
std::int64_t Trunc(Extended x);
// The low 32 bits of a 64-bit count, as a signed 32-bit integer.
std::int32_t LowInt32(std::int64_t n);
// A count that must fit 32 bits: EInvalidOp when it does not.
std::int32_t CheckedInt32(std::int64_t n);

// x to the power of ten given by digit (-4 to 4): x divided by the double nearest to that power,
// rounded to a whole number in the direction in force, multiplied back.
double RoundTo(double x, int digit);

// The locale decimal separator used by Format and by the number conversion.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// One argument of Format: a double for "%f", a whole number for "%d". Extended values are
// narrowed by the caller, under the direction it means.
struct FormatArg {
    FormatArg(double v) : isFloat(true), f(v) {}
    FormatArg(std::int32_t v) : i(v) {}
    FormatArg(std::int64_t v) : i(v) {}
    bool isFloat = false;
    double f = 0;
    std::int64_t i = 0;
};

// Format with the two conversions the programs use: "%f" (fixed, two decimals, locale decimal
// separator, the same text under every rounding direction) and "%d" (a whole number); "%%" is a
// percent sign. Any other use of "%" or a mismatched argument is a programming error
// (std::logic_error).
std::string Format(const std::string& format, const std::vector<FormatArg>& args);

// "%f" of one value.
std::string FormatFixed2(double value);

// The sentence for a count: its own text for 0 and for 1; any other count (a negative one
// included) written into many's "%d" rather than passed off as "one".
std::string CountSentence(std::int32_t count, const char* none, const char* one, const char* many);

}  // namespace korvane
