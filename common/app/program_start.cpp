// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/app/program_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "common/core/command_line.h"

namespace korvane {

namespace {

std::optional<std::string> Variable(const char* name)
{
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

bool XServerAnswers(const std::string& displayName)
{
    xcb_connection_t* connection = xcb_connect(displayName.c_str(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool WaylandCompositorAnswers(const std::string& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return answers;
}

}  // namespace

std::optional<int> AnswerBeforeStart(int argc, char** argv, std::string_view summary)
{
    std::string name = argc > 0 && argv[0] ? argv[0] : "korvane";
    name = name.substr(name.rfind('/') + 1);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const DisplayEnvironment environment{Variable("QT_QPA_PLATFORM"), Variable("XDG_SESSION_TYPE"),
                                         Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
                                         Variable("WAYLAND_SOCKET"), Variable("XDG_RUNTIME_DIR")};
    const StartAnswer answer = AnswerBeforeStart(arguments, {name, summary, KORVANE_VERSION}, environment,
                                                 {XServerAnswers, WaylandCompositorAnswers});
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.error.c_str(), stderr);
    std::fflush(stdout);
    return answer.exitStatus;
}

}  // namespace korvane
