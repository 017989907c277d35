// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher's answers to what its machine does to it: a player that stops, a window size the
// screen cannot hold, a settings file it cannot read, the environment of the programs it starts.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace menu {

// The player's engine stopped (ended, crashed, stopped answering): it is restarted, unless it
// stopped again and again lately, when a new one would likely stop too.
class TPlayerRestarts {
public:
    using TClock = std::chrono::steady_clock;
    enum class TAnswer { Restart, GiveUp };
    // Stops within this time of one another count together; this many of them give up.
    static constexpr std::chrono::seconds kWindow{60};
    static constexpr int kStopsToGiveUp = 3;

    TAnswer Stopped(TClock::time_point now);

    // The stops counted, as text for the launcher started anew to go on counting them (the
    // steady clock is the machine's, not the process's), and read back; text that is not such
    // a list counts no stop.
    std::string Saved() const;
    void Restore(const std::string& saved);

private:
    std::deque<TClock::time_point> stops_;
};

// The environment variable that carries the stops to the launcher started anew.
inline constexpr const char* kPlayerStopsVariable = "KORVANE_PLAYER_STOPS";

// What the launcher tells the user of its player stopping.
inline constexpr const char* kPlayerRestarting =
    "Le lecteur Flash du menu s'est arrêté. Nous allons le redémarrer maintenant.";
inline constexpr const char* kPlayerGaveUp =
    "Le lecteur Flash du menu s'est arrêté trop souvent. Veuillez fermer le menu et le relancer.";

// The default client size of the window, for a "Width" or "Heght" that is missing, no number,
// or 0 or less (a window of no size cannot be shown, nor closed).
inline constexpr std::int32_t kDefaultClientWidth = 800;
inline constexpr std::int32_t kDefaultClientHeight = 600;

struct TClientSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The client size of the window from the settings' width and height and the room the screen has
// for it (its available area less the frame; 0 or less where no screen says): sizes of 0 or less
// take the defaults, and a size larger than the room is reduced to it, each side on its own.
TClientSize WindowClientSize(std::int32_t width, std::int32_t height, TClientSize room);

// What the user is told, in French, when the settings file exists but cannot be read: the file and
// the cause; empty when it reads, or is missing (the defaults then apply without a word).
std::string SettingsFileProblemText(const std::string& file);

// The environment the launcher was started with, "NAME=value" entries: kept at its start, before
// it sets anything for its engine, and given to every program and document it starts. Until
// KeepUserEnvironment() is called, the environment as it is now.
void KeepUserEnvironment();
std::vector<std::string> UserEnvironment();

}  // namespace menu
