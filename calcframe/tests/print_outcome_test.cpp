// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/print_outcome.h"

#include <gtest/gtest.h>

using korvane::ChoosePrinter;
using korvane::ChosenPrinter;
using korvane::PrintFault;
using By = korvane::ChosenPrinter::By;

// Checks the pure text and decision steps behind printing: which printer is chosen and by what,
// how a fault is worded, and when a queue's reason is worth showing. The tests share no state and
// need no print system, since all input comes from literals. Tables are walked with EXPECT, so a
// failing row does not hide the ones after it.
TEST(PrintOutcome, ThePrinterIsChosenAsLpChoosesIt)
{
    struct Case {
        // Null stands for an unset variable and "" for one that is set but empty; neither counts
        // as a choice.
        const char* lpdest;
        const char* printer;
        // The text of the user's lpoptions file, not its path; the next field is the system's.
        const char* user;
        const char* system;
        std::optional<ChosenPrinter> expected;
    };
    const std::string none;
    // The last "Default" line of a file wins: "Default pdf" then "Default a5" gives a5. "Dest"
    // lines only carry options and choose nothing.
    const Case cases[] = {
        {"a4", "bureau", "Default legal\n", "Default pdf\n", ChosenPrinter{"a4", By::Lpdest}},
        {"", "bureau", "Default legal\n", "", ChosenPrinter{"bureau", By::Printer}},
        // "lp" in PRINTER is the old default name, not a choice.
        {nullptr, "lp", "Default legal\n", "", ChosenPrinter{"legal", By::Lpoptions}},
        // The user's file over the system's; an instance and options on the line; blanks, other
        // lines, a final line without its end and the case of the keyword do not matter.
        {nullptr, nullptr, "Dest pdf media=A4\r\n  default\tbureau/brouillon sides=two-sided-long-edge",
         "Default pdf\n", ChosenPrinter{"bureau/brouillon", By::Lpoptions}},
        {nullptr, nullptr, "Dest pdf media=A4\n", "Default pdf\nDefault a5\n", ChosenPrinter{"a5", By::Lpoptions}},
        // A "Default" line without a name, and "Defaults": no choice.
        {nullptr, nullptr, "Default\nDefaults x\n", "", std::nullopt},
        {nullptr, nullptr, "", "", std::nullopt},
    };
    // An unset variable shows as "-" in the message, which tells it from an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePrinter(c.lpdest, c.printer, c.user, c.system), c.expected)
            << (c.lpdest ? c.lpdest : "-") << " " << (c.printer ? c.printer : "-") << " " << c.user;
}

TEST(PrintOutcome, EachFaultIsToldInItsOwnWords)
{
    struct Case {
        korvane::PrintFaultFacts facts;
        const char* expected;
    };
    // The texts have no final full stop, while the message boxes checked in
    // print_scheduler_test.cpp show one. A NoAnswer row gives both a printer and a server, and
    // only the server may be named.
    const Case cases[] = {
        {{.fault = PrintFault::NoPrinter}, "Aucune imprimante n'est installée"},
        {{.fault = PrintFault::NoDefault}, "Aucune imprimante par défaut n'est actuellement sélectionnée"},
        {{.fault = PrintFault::ChosenMissing, .printer = "x", .by = By::Lpdest},
         "L'imprimante « x » choisie par la variable LPDEST n'existe pas"},
        {{.fault = PrintFault::ChosenMissing, .printer = "x", .by = By::Printer},
         "L'imprimante « x » choisie par la variable PRINTER n'existe pas"},
        {{.fault = PrintFault::ChosenMissing, .printer = "x/y", .by = By::Lpoptions},
         "L'imprimante par défaut « x/y » choisie avec lpoptions n'existe pas"},
        {{.fault = PrintFault::Unreachable, .server = "/run/cups/cups.sock", .detail = "aucun service n'y répond"},
         "Le service d'impression « /run/cups/cups.sock » ne peut pas être joint : aucun service n'y répond"},
        {{.fault = PrintFault::NoAnswer, .printer = "bureau", .server = "imprimerie:631"},
         "Le service d'impression « imprimerie:631 » n'a pas répondu à temps"},
        {{.fault = PrintFault::Rejecting, .printer = "bureau"},
         "L'imprimante « bureau » n'accepte pas de travaux d'impression"},
        {{.fault = PrintFault::Stopped, .printer = "bureau", .detail = "Bourrage papier"},
         "L'imprimante « bureau » est arrêtée : Bourrage papier"},
        {{.fault = PrintFault::Refused, .printer = "bureau", .detail = "client-error-not-possible"},
         "L'imprimante « bureau » a refusé l'impression : client-error-not-possible"},
        {{.fault = PrintFault::NotReceived, .printer = "bureau"},
         "L'imprimante « bureau » n'a pas reçu le document"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(korvane::PrintFaultText(c.facts), c.expected);
}

TEST(PrintOutcome, AQueueReasonIsShownOnlyWhenItSaysMoreThanTheState)
{
    // Blanks alone, and words that merely repeat the queue's state, count as no reason.
    for (const char* plain : {"", "  ", "Paused", "Rejecting Jobs.", "Ready"})
        EXPECT_EQ(korvane::QueueReason(plain), "") << plain;
    // Blanks and the carriage return go from both ends, but the space between the words stays.
    EXPECT_EQ(korvane::QueueReason(" Bourrage papier \r"), "Bourrage papier");
}
