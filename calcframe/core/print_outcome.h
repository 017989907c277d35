// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the user is told when a page does not reach a printer: each cause in its own words, with
// the name of the printer or service concerned. No print system here: the print module finds out
// what happened and hands the facts over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// Where the destination a print goes to was chosen, as lp chooses it: LPDEST, then PRINTER
// (except "lp"), then the user's lpoptions default, then the system's; the print service's own
// default when none of them names one.
struct ChosenPrinter {
    enum class By { Lpdest, Printer, Lpoptions };
    std::string name;  // "bureau" or "bureau/brouillon"
    By by = By::Lpoptions;
    bool operator==(const ChosenPrinter&) const = default;
};

// The default named by the contents of lpoptions files ("Default bureau/brouillon media=A4"):
// the last "Default" line of the user's file, else of the system's.
std::optional<std::string> LpoptionsDefault(std::string_view userFile, std::string_view systemFile);

// The destination chosen by the environment and the lpoptions files; nothing when the service's
// default is used. Unset variables are nullopt; an empty one counts as unset.
std::optional<ChosenPrinter> ChoosePrinter(const char* lpdest, const char* printer, std::string_view userFile,
                                           std::string_view systemFile);

// Why no page was printed.
enum class PrintFault {
    NoPrinter,          // the service knows no printer at all
    NoDefault,          // printers exist, none is the default
    ChosenMissing,      // the chosen printer does not exist (ChosenPrinter says which and how)
    Unreachable,        // the service cannot be reached (detail: the system's reason)
    NoAnswer,           // the service did not answer in time
    Rejecting,          // the queue does not accept jobs (detail: its own reason, if any)
    Stopped,            // the queue is stopped (detail: its own reason, if any)
    Refused,            // the service refused the job (detail: its status text)
    NotReceived,        // the job was created but the service does not have the whole document
};

struct PrintFaultFacts {
    PrintFault fault = PrintFault::Refused;
    std::string printer = {};  // the queue, or the chosen name for ChosenMissing
    std::string server = {};   // the service's address (a socket path or host), for Unreachable/NoAnswer
    std::string detail = {};   // see PrintFault
    ChosenPrinter::By by = ChosenPrinter::By::Lpoptions;
};

// The French message for the user, without a final full stop (the error report adds one).
std::string PrintFaultText(const PrintFaultFacts& facts);

// The reason a queue gives with its state, as worth showing: none when it only restates the state
// ("Paused", "Rejecting Jobs.") or is empty.
std::string QueueReason(std::string_view stateMessage);

// How long one request may go unanswered, in seconds, before the service is said not to answer.
inline constexpr double kPrintRequestTimeout = 5.0;
// How long sending the document may make no progress before the service is said not to answer.
inline constexpr double kPrintDocumentTimeout = 60.0;

}  // namespace korvane
