// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// TextToFloat and TryTextToFloat on any bytes, under either decimal separator and any rounding
// direction. The first byte chooses the separator (bit 0) and the direction (bits 1-2); the rest
// is the text.
//
// Every text must give a value, the conversion error with its exact message, or (beyond the
// double range) the overflow error; the two functions must agree; the direction in force must
// come back unchanged.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calcframe/core/convertisseurs_utils.h"
#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "fuzz/fuzz_check.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    SetDecimalSeparator((data[0] & 1) ? '.' : ',');
    const auto mode = static_cast<TRoundingMode>((data[0] >> 1) & 3);
    SetRoundMode(mode);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    enum class Outcome { Value, NoNumber, Overflow } tried;
    double value = -12345.0;
    try {
        tried = TryTextToFloat(text, value) ? Outcome::Value : Outcome::NoNumber;
    } catch (const EOverflow&) {
        tried = Outcome::Overflow;
    }
    FUZZ_CHECK(GetRoundMode() == mode);
    if (tried == Outcome::Value)
        FUZZ_CHECK(std::isfinite(value));
    else
        FUZZ_CHECK(value == -12345.0);  // a failure leaves the value untouched

    try {
        const double again = TextToFloat(text);
        FUZZ_CHECK(tried == Outcome::Value);
        FUZZ_CHECK(std::memcmp(&again, &value, sizeof value) == 0);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(tried == Outcome::NoNumber);
        FUZZ_CHECK(e.Message() == "\"" + text + "\" n'est pas une valeur correcte");
    } catch (const EOverflow&) {
        FUZZ_CHECK(tried == Outcome::Overflow);
    }
    FUZZ_CHECK(GetRoundMode() == mode);
    return 0;
}
