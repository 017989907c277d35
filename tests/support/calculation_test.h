// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For the tests of a calculation (GoogleTest): every test starts as a French program does, with
// the decimal comma and rounding to nearest, and leaves the process as it found it, whatever
// direction the calculation left in force; ErrorMessage reads the error a calculation raises.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/core/fpenv.h"

namespace korvane_test {

class CalculationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        korvane::SetDecimalSeparator(',');
        korvane::SetRoundMode(korvane::TRoundingMode::rmNearest);
    }
    void TearDown() override
    {
        korvane::SetRoundMode(korvane::TRoundingMode::rmNearest);
        korvane::SetDecimalSeparator('.');
    }
};

// The message of the error of type E that calculate() raises, or "(no error)" when it raises none.
// An error of another type goes on to the test, which fails with it.
template <class E, class Calculate>
std::string ErrorMessage(Calculate&& calculate)
{
    try {
        calculate();
    } catch (const E& e) {
        return e.Message();
    }
    return "(no error)";
}

}  // namespace korvane_test
