// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/launcher_rules.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/core/files.h"

// Four separate answers that share no state between them. The restart decision rests on a queue of
// stop times kept oldest first, which can leave as text and come back in another process. The
// window size and the settings message are worked out from their arguments alone, the message by
// really reading the file. The environment is copied once into a process-wide slot, and later
// reads take that copy if it was made.
extern char** environ;

namespace menu {

// The stop being reported counts too. Stops at 0, 30 and 59 s give up on the third; at 0, 30 and
// 60 s the first has just left the window, so two remain and the answer is a restart.
TPlayerRestarts::TAnswer TPlayerRestarts::Stopped(TClock::time_point now)
{
    while (!stops_.empty() && now - stops_.front() >= kWindow)
        stops_.pop_front();
    stops_.push_back(now);
    return static_cast<int>(stops_.size()) >= kStopsToGiveUp ? TAnswer::GiveUp : TAnswer::Restart;
}

std::string TPlayerRestarts::Saved() const
{
    std::string text;
    for (const TClock::time_point stop : stops_) {
        if (!text.empty())
            text += ',';
        text += std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(stop.time_since_epoch()).count());
    }
    return text;
}

void TPlayerRestarts::Restore(const std::string& saved)
{
    stops_.clear();
    std::size_t at = 0;
    while (at < saved.size()) {
        // The last field has no comma after it, so npos is brought down to the end of the text.
        const std::size_t end = std::min(saved.find(',', at), saved.size());
        const std::string field = saved.substr(at, end - at);
        if (field.empty() || field.size() > 19 || field.find_first_not_of("0123456789") != std::string::npos) {
            // One bad field discards those already read as well, so a damaged list never counts in
            // part.
            stops_.clear();
            return;
        }
        stops_.push_back(TClock::time_point{std::chrono::duration_cast<TClock::duration>(
            std::chrono::nanoseconds{std::stoll(field)})});
        at = end + 1;
    }
    // Stopped drops old stops from the front and halts at the first recent one, so the oldest must
    // come first whatever order the text had.
    std::sort(stops_.begin(), stops_.end());
}

// With width 0, height 900 and a room of 1280 x 700, the result is 800 x 700.
TClientSize WindowClientSize(std::int32_t width, std::int32_t height, TClientSize room)
{
    TClientSize size{width > 0 ? width : kDefaultClientWidth, height > 0 ? height : kDefaultClientHeight};
    if (room.width > 0)
        size.width = std::min(size.width, room.width);
    if (room.height > 0)
        size.height = std::min(size.height, room.height);
    return size;
}

namespace {

std::string CauseText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return "accès refusé";
    case EIO: return "erreur de lecture du disque";
    case ELOOP: return "trop de liens symboliques";
    case ENAMETOOLONG: return "nom trop long";
    case ENOMEM: return "mémoire insuffisante";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    default: return "erreur système " + std::to_string(error);
    }
}

}  // namespace

std::string SettingsFileProblemText(const std::string& file)
{
    const korvane::TFileContents contents = korvane::ReadWholeFile(file);
    std::string cause;
    switch (contents.problem) {
    case korvane::TFileProblem::fpNone:
    case korvane::TFileProblem::fpMissing: return std::string();
    case korvane::TFileProblem::fpFolder: cause = "c'est un dossier"; break;
    case korvane::TFileProblem::fpNotPlainFile: cause = "ce n'est pas un fichier ordinaire"; break;
    case korvane::TFileProblem::fpUnreadable:
    case korvane::TFileProblem::fpTooLarge: cause = CauseText(contents.error); break;
    }
    return "Le fichier de paramètres " + file + " ne peut pas être lu (" + cause +
           ") : les paramètres par défaut s'appliquent.";
}

namespace {

// The optional tells "not kept yet" from an environment kept while it was empty.
std::optional<std::vector<std::string>>& KeptEnvironment()
{
    static std::optional<std::vector<std::string>> kept;
    return kept;
}

// Copies the strings, so later changes to the environment do not reach the list; environ itself
// may be null.
std::vector<std::string> EnvironmentNow()
{
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

}  // namespace

void KeepUserEnvironment()
{
    // Only the first call keeps anything: a later one would record the launcher's own settings.
    if (!KeptEnvironment())
        KeptEnvironment() = EnvironmentNow();
}

std::vector<std::string> UserEnvironment()
{
    return KeptEnvironment() ? *KeptEnvironment() : EnvironmentNow();
}

}  // namespace menu
