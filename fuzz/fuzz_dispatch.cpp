// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Command splitting and the dispatch of a command, on any settings file and any command: what
// the window is asked to do, checked against the command's value.
//
// Input: byte 0 is the length of the command (0-63), byte 1 the separator of a plain split, then
// the command and the file's bytes.
//
// The split keeps every part in order and counts the parts it drops. The dispatch plans what the
// command's value lists, in order: the first 1001 actions, "exit" closing, every other non-empty
// action started inside the launcher's folder (no "\" left after it, its own folder as working
// folder); nothing for the player's own commands; "Non trouvé : " and the command when nothing
// was done.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"
#include "menu/core/dispatch.h"
#include "menu/core/paths.h"
#include "menu/core/profile.h"
#include "menu/core/tovkLib.h"

using namespace menu;

namespace {

const std::string kFolder = "/opt/korvane/";

// What the launcher is asked to do, as lines of text, checking each start on the way.
std::vector<std::string> Events(const std::string& command, const TCommandPlan& plan)
{
    std::vector<std::string> events;
    if (plan.dropped > 0)
        events.push_back("dropped " + command + " " + std::to_string(plan.dropped));
    for (const TCommandAction& action : plan.actions) {
        switch (action.kind) {
        case TCommandAction::TKind::Close:
            events.push_back("close");
            break;
        case TCommandAction::TKind::Start:
            FUZZ_CHECK(action.file.compare(0, kFolder.size(), kFolder) == 0);
            FUZZ_CHECK(action.file.find('\\') == std::string::npos);
            FUZZ_CHECK(action.folder == ExtractFilePath(action.file));
            events.push_back("start " + action.file);
            break;
        case TCommandAction::TKind::ShowMessage:
            events.push_back("message " + action.text);
            break;
        }
    }
    return events;
}

// The parts of text between separators, all of them.
std::vector<std::string> Parts(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text, start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

void CheckSplit(const std::string& text, char separator, TFieldSlots& slots)
{
    // What an earlier split left behind must go.
    slots[0] = slots[7] = slots[kFieldSlots - 1] = "stale";
    const std::vector<std::string> parts = Parts(text, separator);
    const std::size_t dropped = SplitFields(separator, text, slots);
    const std::size_t kept = std::min<std::size_t>(parts.size(), kFieldSlots);
    // Only the parts beyond the last slot that are not empty count as lost.
    FUZZ_CHECK(dropped == static_cast<std::size_t>(std::count_if(parts.begin() + kept, parts.end(),
                                                                 [](const std::string& p) { return !p.empty(); })));
    int last = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        FUZZ_CHECK(i < kept ? slots[i] == parts[i] : slots[i].empty());
        if (!slots[i].empty())
            last = static_cast<int>(i);
    }
    FUZZ_CHECK(LastFilledIndex(slots) == last);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    static TFieldSlots slots;  // 1001 strings: kept off the stack
    if (size < 2)
        return 0;
    const char* p = reinterpret_cast<const char*>(data) + 2;
    const char* const end = reinterpret_cast<const char*>(data) + size;
    const std::size_t commandLength = std::min<std::size_t>(data[0] & 63, static_cast<std::size_t>(end - p));
    const std::string command(p, commandLength);
    const std::string bytes(p + commandLength, end);
    const std::string& path = file.Write(bytes.data(), bytes.size());

    CheckSplit(bytes, static_cast<char>(data[1]), slots);

    const std::string value = GetPrivateProfileString("Command", command, "", path);
    CheckSplit(value, '|', slots);

    // What the launcher must do, from the value's parts.
    std::vector<std::string> expected;
    if (!IsPlayerCommand(command)) {
        const std::vector<std::string> parts = Parts(value, '|');
        if (parts.size() > kFieldSlots) {
            const auto lost = std::count_if(parts.begin() + kFieldSlots, parts.end(),
                                            [](const std::string& p) { return !p.empty(); });
            if (lost > 0)
                expected.push_back("dropped " + command + " " + std::to_string(lost));
        }
        bool done = false;
        for (std::size_t i = 0; i < parts.size() && i < kFieldSlots; ++i) {
            if (parts[i] == "exit") {
                expected.push_back("close");
                done = true;
            } else if (!parts[i].empty()) {
                std::string action = parts[i];
                for (char& c : action) {
                    if (c == '\\')
                        c = '/';
                }
                expected.push_back("start " + kFolder + action);
                done = true;
            }
        }
        if (!done)
            expected.push_back("message Non trouvé : " + command);
    }

    FUZZ_CHECK(Events(command, DispatchCommand(path, kFolder, command)) == expected);
    return 0;
}
