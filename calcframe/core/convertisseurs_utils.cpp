// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/convertisseurs_utils.h"

#include <cfenv>
#include <cstdint>

#include "common/core/errors.h"
#include "common/core/fpenv.h"

namespace korvane {

namespace {

// Exact (or nearest, from 10^28 on) extended powers of ten. Any power below 5120 is applied as
// at most three of them: 10^(p mod 32), 10^(32 * ((p div 32) mod 16)), 10^(512 * (p div 512)).
const Extended kPow10Units[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
const Extended kPow10Tens[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                 1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                 1e384L, 1e416L, 1e448L, 1e480L};
const Extended kPow10Hundreds[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                     1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

constexpr int kPowerLimit = 5120;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Multiplies or divides by 10^|power| in the current direction (the parse runs to nearest).
Extended ScaleByPowerOfTen(Extended value, int power)
{
    const bool divide = power < 0;
    const int p = divide ? -power : power;
    if (p >= kPowerLimit) {
        return divide ? Extended(0) : std::numeric_limits<Extended>::infinity();
    }
    const Extended factors[3] = {kPow10Units[p % 32], kPow10Tens[(p / 32) % 16],
                                 kPow10Hundreds[p / 512]};
    for (const Extended f : factors) {
        if (f == 1)
            continue;
        value = divide ? Materialize(Materialize(value) / f) : Materialize(Materialize(value) * f);
    }
    return value;
}

// Steps of the parse proper; returns false when the text is no number.
bool ParseExtended(const std::string& s, char separator, Extended& result)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }

    Extended acc = Materialize(Extended(0));
    bool consumed = false;
    int fractionDigits = 0;
    while (i < n && IsDigit(s[i])) {
        acc = Materialize(Materialize(acc) * 10 + (s[i] - '0'));
        consumed = true;
        ++i;
    }
    if (i < n && s[i] == separator) {
        consumed = true;
        ++i;
        while (i < n && IsDigit(s[i])) {
            acc = Materialize(Materialize(acc) * 10 + (s[i] - '0'));
            ++fractionDigits;
            ++i;
        }
    }
    if (!consumed)
        return false;

    int exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            exponentNegative = s[i] == '-';
            ++i;
        }
        // Reading stops once the exponent reaches 500: a longer run of digits is left over
        // and fails the end-of-text test below.
        while (i < n && IsDigit(s[i]) && exponent < 500) {
            exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    while (i < n && s[i] == ' ')
        ++i;
    if (i != n)
        return false;

    // Fraction digits can be any number: long runs saturate well beyond the zero limit.
    const long long power = static_cast<long long>(exponent) - fractionDigits;
    const int clamped = power > kPowerLimit ? kPowerLimit : power < -kPowerLimit ? -kPowerLimit : static_cast<int>(power);
    acc = ScaleByPowerOfTen(acc, clamped);
    if (negative)
        acc = Materialize(-Materialize(acc));
    result = acc;
    return true;
}

}  // namespace

std::string NormalizeDecimalSeparator(const std::string& text)
{
    const char separator = DecimalSeparator();
    std::string out = text;
    for (char& c : out) {
        if (c == '.')
            c = separator;
    }
    for (char& c : out) {
        if (c == ',')
            c = separator;
    }
    return out;
}

bool TryTextToFloat(const std::string& text, double& value)
{
    const std::string normalized = NormalizeDecimalSeparator(text);

    // The parse always runs to nearest with all faults masked, whatever the calculation set.
    std::fenv_t saved;
    std::fegetenv(&saved);
    Set8087CW(0x037F);  // 64-bit significand, to nearest, all exceptions masked
    std::feclearexcept(FE_ALL_EXCEPT);

    Extended parsed = 0;
    bool ok = ParseExtended(normalized, DecimalSeparator(), parsed);
    parsed = Materialize(parsed);
    if (std::fetestexcept(FE_INVALID | FE_OVERFLOW))
        ok = false;

    std::fesetenv(&saved);
    if (!ok)
        return false;

    // Narrowed under the direction now in force: the calculations' own direction.
    value = Narrow(parsed);
    return true;
}

double TextToFloat(const std::string& text)
{
    double value = 0;
    if (!TryTextToFloat(text, value))
        throw EConvertError("\"" + text + "\" n'est pas une valeur correcte");
    return value;
}

}  // namespace korvane
