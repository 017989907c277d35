// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/errors.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(ErrorReportText, AppendsAFullStopWhenTheLastCharacterComesAfterIt)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"\"12a\" n'est pas une valeur correcte", "\"12a\" n'est pas une valeur correcte."},
        {"Division par zéro en virgule flottante", "Division par zéro en virgule flottante."},
        {"L'impression a été lancée.", "L'impression a été lancée."},
        {"Terminé !", "Terminé !"},         // "!" comes before "."
        {"Valeur -", "Valeur -"},           // so does "-"
        {"Fin/", "Fin/."},                  // "/" comes right after "."
        {"Prêt é", "Prêt é."},              // an accented letter comes after "."
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
}

TEST(Exception, KeepsAMessageWithANulByteWhole)
{
    std::string message = "\"1";
    message += '\0';
    message += "2\" n'est pas une valeur correcte";
    EXPECT_EQ(EConvertError(message).Message(), message);
}
