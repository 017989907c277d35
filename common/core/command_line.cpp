// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/command_line.h"

#include <vector>

namespace korvane {

namespace {

enum class Request { Run, Help, Version };

Request ReadRequest(std::span<const std::string> arguments)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help")
            return Request::Help;
        if (argument == "--version")
            return Request::Version;
    }
    return Request::Run;
}

// Qt reads its own options with one dash or two, the value as the next argument.
std::optional<std::string> QtOption(std::span<const std::string> arguments, std::string_view name)
{
    std::optional<std::string> value;
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        if (argument.size() == name.size() + 1 && argument[0] == '-' && argument.substr(1) == name)
            value = arguments[i + 1];
    }
    return value;
}

std::string HelpText(const ProgramAbout& about)
{
    const std::string name(about.name);
    return "Utilisation : " + name + " [--help | --version]\n" + std::string(about.summary) + "\n"
           "\n"
           "Options :\n"
           "  --help     affiche cette aide et quitte\n"
           "  --version  affiche la version et quitte\n"
           "\n"
           "Le programme ouvre sa fenêtre sur l'affichage graphique de la session : X11\n"
           "(variable DISPLAY) ou Wayland (variable WAYLAND_DISPLAY). Sans affichage, il\n"
           "le dit sur la sortie d'erreur et s'arrête avec le code 1.\n"
           "\n"
           "Pour en savoir plus : man korvane\n";
}

enum class Kind { X11, Wayland, NoDisplayNeeded };

// Qt's own names, options after a colon: "xcb", "wayland", "wayland-egl", "offscreen:…".
Kind KindOf(std::string_view platform)
{
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb")
        return Kind::X11;
    if (platform.starts_with("wayland"))
        return Kind::Wayland;
    return Kind::NoDisplayNeeded;
}

std::vector<Kind> KindsTried(std::span<const std::string> arguments, const DisplayEnvironment& environment)
{
    std::optional<std::string> platforms = QtOption(arguments, "platform");
    if (!platforms || platforms->empty())
        platforms = environment.qtQpaPlatform;
    if (!platforms || platforms->empty()) {
        if (environment.xdgSessionType == "wayland")
            return {Kind::Wayland, Kind::X11};
        return {Kind::X11};
    }
    // A list separated by ';' is tried in order.
    std::vector<Kind> kinds;
    std::string_view rest = *platforms;
    for (;;) {
        const std::size_t end = rest.find(';');
        if (!rest.substr(0, end).empty())
            kinds.push_back(KindOf(rest.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return kinds;
}

bool Answers(Kind kind, std::span<const std::string> arguments, const DisplayEnvironment& environment,
             const DisplayProbes& probes)
{
    switch (kind) {
    case Kind::NoDisplayNeeded:
        return true;
    case Kind::X11: {
        std::optional<std::string> name = QtOption(arguments, "display");
        if (!name)
            name = environment.display;
        return name && !name->empty() && probes.xServerAnswers(*name);
    }
    case Kind::Wayland: {
        if (environment.waylandSocket && !environment.waylandSocket->empty())
            return true;
        // As the Wayland client library finds the compositor's socket.
        std::string socket = environment.waylandDisplay.value_or("");
        if (socket.empty())
            socket = "wayland-0";
        if (socket[0] != '/') {
            if (!environment.xdgRuntimeDir || environment.xdgRuntimeDir->empty())
                return false;
            socket = *environment.xdgRuntimeDir + "/" + socket;
        }
        return probes.waylandCompositorAnswers(socket);
    }
    }
    return false;
}

}  // namespace

StartAnswer AnswerBeforeStart(std::span<const std::string> arguments, const ProgramAbout& about,
                              const DisplayEnvironment& environment, const DisplayProbes& probes)
{
    switch (ReadRequest(arguments)) {
    case Request::Help:
        return {0, HelpText(about), {}};
    case Request::Version:
        return {0, std::string(about.name) + " " + std::string(about.version) + "\n", {}};
    case Request::Run:
        break;
    }

    const std::vector<Kind> kinds = KindsTried(arguments, environment);
    bool x11 = false;
    bool wayland = false;
    for (const Kind kind : kinds) {
        if (Answers(kind, arguments, environment, probes))
            return {};
        x11 = x11 || kind == Kind::X11;
        wayland = wayland || kind == Kind::Wayland;
    }
    if (kinds.empty())
        return {};
    const std::string needed = x11 && wayland ? "X11 (DISPLAY) ou Wayland (WAYLAND_DISPLAY)"
                               : wayland      ? "Wayland (WAYLAND_DISPLAY)"
                                              : "X11 (DISPLAY)";
    return {1, {},
            std::string(about.name) + " : aucun affichage graphique n'est accessible ; ce programme a besoin d'un "
                "affichage " + needed + ".\n"};
}

}  // namespace korvane
