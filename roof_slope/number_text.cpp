// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "roof_slope/number_text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "common/core/fpenv.h"

namespace roof_slope {

namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

std::string GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        throw std::logic_error("GeneralNumberText: the value is not finite");
    if (value == 0)
        return "0";  // -0 too: a field never shows "-0"

    // std::to_chars rounds the exact binary value with integer arithmetic, unlike printf, which
    // follows the rounding direction in force: the same value always gives the same text.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      kSignificantDigits - 1);
    if (result.ec != std::errc())
        throw std::logic_error("GeneralNumberText: buffer too small");
    const std::string scientific(buffer, result.ptr);  // "-d.ddddddddddddddde+xx"

    const bool negative = scientific[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(first, 1) + scientific.substr(first + 2, e - first - 2);
    const int exponent = std::stoi(scientific.substr(e + 1));  // after the rounding to 15 digits
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    const char separator = korvane::DecimalSeparator();
    std::string text = negative ? "-" : "";
    if (exponent >= kSignificantDigits) {
        // Beyond 15 digits a whole number would show invented zeros: mantissa and exponent.
        text += digits[0];
        if (digits.size() > 1)
            text += separator + digits.substr(1);
        text += 'E' + std::to_string(exponent);
    } else if (exponent >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text += digits + std::string(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole) + separator + digits.substr(whole);
        }
    } else {
        text += std::string("0") + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return text;
}

}  // namespace roof_slope
