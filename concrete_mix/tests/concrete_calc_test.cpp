// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "concrete_mix/concrete_calc.h"

#include <gtest/gtest.h>

#include <string>

#include "common/core/errors.h"
#include "common/core/fpenv.h"
#include "tests/support/calculation_test.h"

using concrete_mix::ConcreteResultText;
using concrete_mix::TUse;
using namespace korvane;

namespace {

using ConcreteCalc = korvane_test::CalculationTest;

TEST_F(ConcreteCalc, WholeTextsOfTheThreeUses)
{
    EXPECT_EQ(ConcreteResultText("1", TUse::Beton1),
              "Vous avez besoin de :\r * 300,00 Kg de ciment, soit\r      12 sacs de 25 Kg ou 9 sacs de 35 Kg\r"
              " * 0,52 m3 de sable, soit 720,00 Kg\r * 0,73 m3 de graviers, soit 1165,00 Kg");
    EXPECT_EQ(ConcreteResultText("1", TUse::Beton2),
              "Vous aurez besoin de :\r * 350,00 Kg de ciment, soit\r      14 sacs de 25 Kg ou 10 sacs de 35 Kg\r"
              " * 0,50 m3 de sable, soit 680,00 Kg\r * 0,74 m3 de graviers, soit 1175,00 Kg");
    EXPECT_EQ(ConcreteResultText("1", TUse::Mortier1),
              "Vous aurez besoin de :\r * 400,00 Kg de ciment, soit\r      16 sacs de 25 Kg ou 12 sacs de 35 Kg\r"
              " * 0,50 m3 de sable, soit 680,00 Kg");
}

// The figures of a result, in the order the text gives them.
struct Figures {
    const char* volume;
    TUse use;
    const char* cement;
    int bags25, bags35;
    const char* sandM3;
    const char* sandKg;
    const char* gravelM3;  // nullptr for mortar
    const char* gravelKg;
};

std::string TextOf(const Figures& f)
{
    std::string text = std::string(f.use == TUse::Beton1 ? "Vous avez" : "Vous aurez") + " besoin de :\r * " +
                       f.cement + " Kg de ciment, soit\r      " + std::to_string(f.bags25) + " sacs de 25 Kg ou " +
                       std::to_string(f.bags35) + " sacs de 35 Kg\r * " + f.sandM3 + " m3 de sable, soit " +
                       f.sandKg + " Kg";
    if (f.gravelM3)
        text += std::string("\r * ") + f.gravelM3 + " m3 de graviers, soit " + f.gravelKg + " Kg";
    return text;
}

TEST_F(ConcreteCalc, DisplayedValues)
{
    const Figures table[] = {
        {"2,5", TUse::Beton1, "750,00", 30, 22, "1,30", "1800,00", "1,83", "2912,50"},
        {"0,75", TUse::Beton2, "262,50", 11, 8, "0,37", "510,00", "0,56", "881,25"},
        {"0,5", TUse::Mortier1, "200,00", 8, 6, "0,25", "340,00", nullptr, nullptr},
        // Not a multiple of 0,25: the upward direction lifts sand and gravel by one hundredth.
        {"1,2", TUse::Beton1, "360,00", 15, 11, "0,63", "864,01", "0,88", "1398,01"},
        {"1.2", TUse::Beton1, "360,00", 15, 11, "0,63", "864,01", "0,88", "1398,01"},
        {"0,0", TUse::Beton1, "0,00", 0, 0, "0,00", "0,00", "0,00", "0,00"},
        {"0,0", TUse::Beton2, "0,00", 0, 0, "0,00", "0,00", "0,00", "0,00"},
        {"0,0", TUse::Mortier1, "0,00", 0, 0, "0,00", "0,00", nullptr, nullptr},
        {"999,99", TUse::Beton2, "349996,50", 14000, 10000, "490,97", "679993,21", "736,14", "1174988,26"},
    };
    for (const Figures& f : table) {
        SCOPED_TRACE(f.volume);
        const std::string first = ConcreteResultText(f.volume, f.use);
        EXPECT_EQ(first, TextOf(f));
        // The direction left upward by the first run does not change the second.
        EXPECT_EQ(GetRoundMode(), TRoundingMode::rmUp);
        EXPECT_EQ(ConcreteResultText(f.volume, f.use), first);
    }
}

TEST_F(ConcreteCalc, ErrorsAndTheDirectionTheyLeave)
{
    SetRoundMode(TRoundingMode::rmUp);
    try {
        ConcreteResultText("12a", TUse::Beton1);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"12a\" n'est pas une valeur correcte");
    }
    EXPECT_EQ(GetRoundMode(), TRoundingMode::rmNearest);

    // Pasted volumes far beyond what can be typed: refused, never a wrapped count.
    EXPECT_THROW(ConcreteResultText("1e400", TUse::Beton1), EOverflow);
    EXPECT_THROW(ConcreteResultText("1e20", TUse::Mortier1), EInvalidOp);
    EXPECT_THROW(ConcreteResultText("1e10", TUse::Beton1), EInvalidOp);  // 1,2e11 bags of 25 kg
}

}  // namespace
