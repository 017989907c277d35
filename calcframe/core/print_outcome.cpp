// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/print_outcome.h"

#include "common/core/ascii.h"

namespace korvane {

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string> DefaultIn(std::string_view file)
{
    std::optional<std::string> found;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        const std::string_view line = Trimmed(file.substr(0, end));
        file = end == std::string_view::npos ? std::string_view() : file.substr(end + 1);
        const std::size_t blank = line.find_first_of(" \t");
        if (blank == std::string_view::npos || !EqualsIgnoringAsciiCase(line.substr(0, blank), "Default"))
            continue;
        std::string_view rest = Trimmed(line.substr(blank));
        rest = rest.substr(0, rest.find_first_of(" \t"));
        if (!rest.empty())
            found = std::string(rest);
    }
    return found;
}

}  // namespace

std::optional<std::string> LpoptionsDefault(std::string_view userFile, std::string_view systemFile)
{
    if (auto user = DefaultIn(userFile))
        return user;
    return DefaultIn(systemFile);
}

std::optional<ChosenPrinter> ChoosePrinter(const char* lpdest, const char* printer, std::string_view userFile,
                                           std::string_view systemFile)
{
    if (lpdest && *lpdest)
        return ChosenPrinter{lpdest, ChosenPrinter::By::Lpdest};
    if (printer && *printer && std::string_view(printer) != "lp")
        return ChosenPrinter{printer, ChosenPrinter::By::Printer};
    if (auto name = LpoptionsDefault(userFile, systemFile))
        return ChosenPrinter{*name, ChosenPrinter::By::Lpoptions};
    return std::nullopt;
}

std::string QueueReason(std::string_view stateMessage)
{
    const std::string_view reason = Trimmed(stateMessage);
    for (std::string_view plain : {"", "Paused", "Paused.", "Rejecting Jobs", "Rejecting Jobs.", "Ready", "Ready."})
        if (reason == plain)
            return {};
    return std::string(reason);
}

std::string PrintFaultText(const PrintFaultFacts& facts)
{
    const std::string printer = "« " + facts.printer + " »";
    const std::string server = "« " + facts.server + " »";
    const auto with = [](const std::string& text, const std::string& detail) {
        return detail.empty() ? text : text + " : " + detail;
    };
    switch (facts.fault) {
    case PrintFault::NoPrinter:
        return "Aucune imprimante n'est installée";
    case PrintFault::NoDefault:
        return "Aucune imprimante par défaut n'est actuellement sélectionnée";
    case PrintFault::ChosenMissing:
        switch (facts.by) {
        case ChosenPrinter::By::Lpdest:
            return "L'imprimante " + printer + " choisie par la variable LPDEST n'existe pas";
        case ChosenPrinter::By::Printer:
            return "L'imprimante " + printer + " choisie par la variable PRINTER n'existe pas";
        case ChosenPrinter::By::Lpoptions:
            break;
        }
        return "L'imprimante par défaut " + printer + " choisie avec lpoptions n'existe pas";
    case PrintFault::Unreachable:
        return with("Le service d'impression " + server + " ne peut pas être joint", facts.detail);
    case PrintFault::NoAnswer:
        return "Le service d'impression " + server + " n'a pas répondu à temps";
    case PrintFault::Rejecting:
        return with("L'imprimante " + printer + " n'accepte pas de travaux d'impression", facts.detail);
    case PrintFault::Stopped:
        return with("L'imprimante " + printer + " est arrêtée", facts.detail);
    case PrintFault::Refused:
        return with("L'imprimante " + printer + " a refusé l'impression", facts.detail);
    case PrintFault::NotReceived:
        return with("L'imprimante " + printer + " n'a pas reçu le document", facts.detail);
    }
    return {};
}

}  // namespace korvane
