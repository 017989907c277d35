// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For the tests of a calculation (GoogleTest): every test starts as a French program does, with
// the decimal comma and rounding to nearest, and leaves the process as it found it, whatever
// direction the calculation left in force.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace korvane_test
