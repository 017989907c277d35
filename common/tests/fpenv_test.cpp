// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/fpenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/core/errors.h"

using namespace korvane;

namespace {

class FpEnv : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetRoundMode(TRoundingMode::rmNearest);
        SetDecimalSeparator('.');
    }
};

const TRoundingMode kAllModes[] = {TRoundingMode::rmNearest, TRoundingMode::rmDown,
                                   TRoundingMode::rmUp, TRoundingMode::rmTruncate};

TEST_F(FpEnv, RoundFollowsTheDirectionInForceAndTruncDoesNot)
{
    struct Case {
        Extended x;
        TRoundingMode mode;
        std::int64_t round, trunc;
    };
    const Case cases[] = {
        {2.5L, TRoundingMode::rmNearest, 2, 2},   {3.5L, TRoundingMode::rmNearest, 4, 3},
        {2.1L, TRoundingMode::rmUp, 3, 2},        {2.0L, TRoundingMode::rmUp, 2, 2},
        {-2.1L, TRoundingMode::rmUp, -2, -2},     {2.9L, TRoundingMode::rmDown, 2, 2},
        {-2.1L, TRoundingMode::rmDown, -3, -2},   {-2.9L, TRoundingMode::rmTruncate, -2, -2},
        {0x1p62L, TRoundingMode::rmUp, std::int64_t{1} << 62, std::int64_t{1} << 62},
    };
    for (const Case& c : cases) {
        SetRoundMode(c.mode);
        EXPECT_EQ(Round(c.x), c.round) << static_cast<double>(c.x) << " mode " << int(c.mode);
        EXPECT_EQ(Trunc(c.x), c.trunc) << static_cast<double>(c.x) << " mode " << int(c.mode);
    }
}

TEST_F(FpEnv, IntegerConversionsOutsideSixtyFourBitsRaiseInvalidOperation)
{
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    for (const Extended x : {0x1p63L, -0x1p63L - 1, 1e30L, -1e30L, nan, inf, -inf}) {
        EXPECT_THROW(Round(x), EInvalidOp) << static_cast<double>(x);
        EXPECT_THROW(Trunc(x), EInvalidOp) << static_cast<double>(x);
    }
    EXPECT_EQ(Trunc(-0x1p63L), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Trunc(0x1p63L - 1), std::numeric_limits<std::int64_t>::max());
    try {
        Trunc(1e30L);
    } catch (const EInvalidOp& e) {
        EXPECT_EQ(e.Message(), "Opération en virgule flottante incorrecte");
    }
}

TEST_F(FpEnv, ThirtyTwoBitCounts)
{
    EXPECT_EQ(LowInt32(0x1'0000'0005LL), 5);
    EXPECT_EQ(LowInt32(0xFFFF'FFFFLL), -1);
    EXPECT_EQ(LowInt32(-7), -7);
    EXPECT_EQ(CheckedInt32(2147483647), 2147483647);
    EXPECT_THROW(CheckedInt32(2147483648LL), EInvalidOp);
    EXPECT_THROW(CheckedInt32(-2147483649LL), EInvalidOp);
}

TEST_F(FpEnv, FaultsBecomeErrorsWithTheirFrenchMessages)
{
    struct Case {
        const char* what;
        std::function<void()> op;
        const char* message;
    };
    const Case cases[] = {
        {"1/0", [] { FDiv(1, 0); }, "Division par zéro en virgule flottante"},
        {"0/0", [] { FDiv(0, 0); }, "Opération en virgule flottante incorrecte"},
        {"inf-inf", [] { FSub(std::numeric_limits<Extended>::infinity(), std::numeric_limits<Extended>::infinity()); },
         "Opération en virgule flottante incorrecte"},
        {"max*max", [] { FMul(std::numeric_limits<Extended>::max(), 2); }, "Débordement en virgule flottante"},
        {"max+max", [] { FAdd(std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::max()); },
         "Débordement en virgule flottante"},
        {"narrow 1e400", [] { Narrow(1e400L); }, "Débordement en virgule flottante"},
    };
    for (const TRoundingMode mode : kAllModes) {
        for (const Case& c : cases) {
            SetRoundMode(mode);
            try {
                c.op();
                ADD_FAILURE() << c.what << " raised nothing";
            } catch (const EMathError& e) {
                EXPECT_EQ(e.Message(), c.message) << c.what;
            }
            // The direction set before survives the error, and no fault flag is left pending.
            EXPECT_EQ(GetRoundMode(), mode) << c.what;
            EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << c.what;
        }
    }
    // Underflow and inexact results are no errors.
    EXPECT_NO_THROW(FMul(std::numeric_limits<Extended>::min(), 0.5L));
    EXPECT_NO_THROW(FDiv(1, 3));
    EXPECT_NO_THROW(Narrow(1e-400L));
}

TEST_F(FpEnv, SetRoundModeReturnsThePreviousDirectionAndSetsTheProcessDefault)
{
    EXPECT_EQ(SetRoundMode(TRoundingMode::rmUp), TRoundingMode::rmNearest);
    EXPECT_EQ(SetRoundMode(TRoundingMode::rmDown), TRoundingMode::rmUp);
    EXPECT_EQ(GetRoundMode(), TRoundingMode::rmDown);
    EXPECT_EQ(Default8087CW() & 0x0C00, 0x0400);
    EXPECT_EQ(Default8087CW() & 0x0300, 0x0300) << "64-bit significand";
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD) << "double arithmetic follows too";
}

TEST_F(FpEnv, ArithmeticIsNotFoldedAcrossAChangeOfDirection)
{
    SetRoundMode(TRoundingMode::rmUp);
    const Extended up = FDiv(1, 3);
    const double upNarrow = Narrow(up);
    SetRoundMode(TRoundingMode::rmDown);
    const Extended down = FDiv(1, 3);
    const double downNarrow = Narrow(up);
    EXPECT_GT(up, down);
    EXPECT_EQ(std::nextafter(down, up), up);
    EXPECT_GT(upNarrow, downNarrow);
}

TEST_F(FpEnv, RoundToHundredths)
{
    struct Case {
        double x;
        TRoundingMode mode;
        double expected;
    };
    const Case cases[] = {
        {864.0000000000002, TRoundingMode::rmUp, 864.01},
        {864.0000000000002, TRoundingMode::rmNearest, 864.0},
        {360.0, TRoundingMode::rmUp, 360.0},
        {0.123, TRoundingMode::rmDown, 0.12},
        {-0.121, TRoundingMode::rmUp, -0.12},
        {0.0, TRoundingMode::rmUp, 0.0},
    };
    for (const Case& c : cases) {
        SetRoundMode(c.mode);
        const double got = RoundTo(c.x, -2);
        SetRoundMode(TRoundingMode::rmNearest);
        EXPECT_EQ(FormatFixed2(got), FormatFixed2(c.expected)) << c.x;
    }
    EXPECT_THROW(RoundTo(1e300, -2), EInvalidOp);
}

TEST_F(FpEnv, FixedFormatReadsTheSameUnderEveryDirection)
{
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0,00"},         {864.01, "864,01"},          {1398.0100000000002, "1398,01"},
        {0.52, "0,52"},        {2912.5, "2912,50"},         {0.125, "0,12"},
        {2.675, "2,67"},       {1e20, "100000000000000000000,00"},
        {-3.5, "-3,50"},       {-0.001, "0,00"},           {0.999, "1,00"},
    };
    SetDecimalSeparator(',');
    for (const TRoundingMode mode : kAllModes) {
        SetRoundMode(mode);
        for (const Case& c : cases)
            EXPECT_EQ(FormatFixed2(c.x), c.text) << c.x << " mode " << int(mode);
    }
    SetDecimalSeparator('.');
    EXPECT_EQ(FormatFixed2(864.01), "864.01");
}

TEST_F(FpEnv, FormatFillsFloatsAndWholeNumbers)
{
    SetDecimalSeparator(',');
    EXPECT_EQ(Format("a %f b %d c %% d", {1.5, std::int32_t{12}}), "a 1,50 b 12 c % d");
    EXPECT_EQ(Format("%d sacs", {std::int64_t{-3}}), "-3 sacs");
    EXPECT_EQ(Format("sans argument", {}), "sans argument");
    EXPECT_THROW(Format("%f", {std::int32_t{1}}), std::logic_error);
    EXPECT_THROW(Format("%d", {1.0}), std::logic_error);
    EXPECT_THROW(Format("%f %f", {1.0}), std::logic_error);
    EXPECT_THROW(Format("%f", {1.0, 2.0}), std::logic_error);
    EXPECT_THROW(Format("%s", {1.0}), std::logic_error);
}

// As a user's CXXFLAGS with an -march that has FMA would build it: the compiler may not fuse the
// product and the sum into one rounding, which the answers were never computed with.
__attribute__((target("fma"), noinline)) double MultiplyAdd(double a, double b, double c)
{
    return a * b + c;
}

TEST(FloatingPointBuild, AProductAndASumRoundTwiceEvenWhereTheProcessorFuses)
{
    if (!__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "this processor has no FMA";
    // (1 + 2^-30)(1 - 2^-30) = 1 - 2^-60 rounds to 1: the sum is 0. Fused, it is -2^-60.
    volatile double a = 1.0 + 0x1p-30, b = 1.0 - 0x1p-30, c = -1.0;
    EXPECT_EQ(MultiplyAdd(a, b, c), 0.0);
}

}  // namespace
