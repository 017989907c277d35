// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// swfwriter: writes the suite's menu movie, and the tiny Flash movies used as fixtures by the
// menu player tests.
//
//   swfwriter menu OUT.swf TITLE ITEM...
//       The launcher's menu: TITLE as a heading, then one button per ITEM, each
//       "Label=command" (split at the first "="). Releasing the mouse over a
//       button sends fscommand(command, ""). The last ITEM is the way out and
//       gets a smaller button of its own, bottom right; the others are the
//       calculators, in two columns (ten at most). Stage 800 x 600 px; the
//       layout is described in menu_movie.cpp. The frame script
//       sends fscommand("showmenu", "false") once the buttons are placed.
//   swfwriter fscommand OUT.swf COMMAND [ARGS]
//       One frame that sends fscommand(COMMAND, ARGS) from a frame script, then
//       stops. A coloured rectangle is drawn so a screenshot shows the movie ran.
//   swfwriter repeat OUT.swf COMMAND [ARGS]
//       Like fscommand, but the movie does not stop: it has a second, empty
//       frame and loops, sending the command again every second frame (six
//       times a second) for as long as it plays.
//   swfwriter button OUT.swf COMMAND [ARGS]
//       One frame (stopped) holding a single button; releasing the mouse over
//       it sends fscommand(COMMAND, ARGS). Like the menu, the frame script
//       sends fscommand("showmenu", "false") first.
//   swfwriter buttons OUT.swf COMMAND
//       Two frames of buttons as screen readers are told of them: captioned by
//       an edit text, by a static text, by nothing, and one that a later frame
//       removes (see fixture_movies.h); the edit text's button sends
//       fscommand(COMMAND, "").
//   swfwriter link OUT.swf URL [TARGET]
//       Like fscommand, but the frame script opens URL in the window TARGET
//       (getURL), as a movie's link to a web page does. URL may be several
//       addresses separated by blanks: they are opened in turn.
//
// The fixture movies have a 200 x 150 px stage.
//
// Exit codes: 0 written, 1 the file could not be written, 2 bad arguments.
//
// The encoder is in swf_encoder.*, the menu's layout and colours in menu_movie.*, the fixtures
// in fixture_movies.*.

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "menu/core/menu_look.h"
#include "menu/tools/fixture_movies.h"
#include "menu/tools/menu_movie.h"
#include "menu/tools/swf_encoder.h"

namespace {

using namespace swf;

constexpr const char* kUsage =
    "usage: swfwriter {fscommand|repeat|button|link} OUT.swf COMMAND|URL [ARGS|TARGET]\n"
    "       swfwriter buttons OUT.swf COMMAND\n"
    "       swfwriter menu OUT.swf TITLE LABEL=COMMAND...";

int Usage()
{
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

// The GetURL payload length, and with it a button's record sizes, are 16-bit
// fields; keep well inside them.
bool FitsGetUrl(std::string_view command, std::string_view args)
{
    return kFsCommandPrefix.size() + command.size() + args.size() + 2 <= 60000;
}

// "Label=command", split at the first "=": labels hold no "=", commands may.
bool ParseMenuItem(std::string_view text, MenuItem& item)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size())
        return false;
    item.label = std::string(text.substr(0, equals));
    item.command = std::string(text.substr(equals + 1));
    return FitsGetUrl(item.command, "");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::string_view mode = argv[1];
    const std::string path = argv[2];
    if (path.empty())
        return Usage();

    Bytes movie;
    if (mode == "menu") {
        const std::string_view title = argv[3];
        std::vector<MenuItem> items(static_cast<std::size_t>(argc - 4));
        for (int i = 4; i < argc; ++i) {
            if (!ParseMenuItem(argv[i], items[static_cast<std::size_t>(i - 4)]))
                return Usage();
        }
        if (title.empty() || items.empty() || !menu::look::LayoutFits(static_cast<int>(items.size()) - 1))
            return Usage();
        movie = BuildMenuMovie(title, items);
    } else {
        if (argc > 5)
            return Usage();
        const std::string_view command = argv[3];
        const std::string_view args = argc == 5 ? std::string_view(argv[4]) : std::string_view();
        if (command.empty() || !FitsGetUrl(command, args))
            return Usage();
        const std::string fsCommand = std::string(kFsCommandPrefix) + std::string(command);
        if (mode == "fscommand")
            movie = BuildGetUrlMovie({fsCommand}, args, false);
        else if (mode == "repeat")
            movie = BuildGetUrlMovie({fsCommand}, args, true);
        else if (mode == "link")
            movie = BuildGetUrlMovie(SplitAddresses(command), args, false);
        else if (mode == "button")
            movie = BuildButtonMovie(command, args);
        else if (mode == "buttons" && argc == 4)
            movie = BuildButtonsMovie(command);
        else
            return Usage();
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
    if (file)
        file.close();
    if (!file) {
        std::fprintf(stderr, "swfwriter: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
