// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A first look at a movie file before the player is given it, so that a file that cannot be
// played is reported plainly rather than by the player's own error panel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace menu {

// The largest movie file, and the largest movie once uncompressed, that the launcher reads. A
// menu of pictures and buttons is well under a megabyte and one with video clips a few tens of
// megabytes; this leaves them room many times over, while a file that claims gigabytes (a few
// kilobytes of zlib data can) cannot make the launcher read or unpack without end.
inline constexpr std::uint64_t kMovieByteLimit = 256ull * 1024 * 1024;

// A button the movie shows on its stage, as a screen reader is told of it.
struct MovieButton {
    // The text drawn on it (UTF-8): its edit texts' and static texts' in its up state, in the
    // order of their depths, separated by a blank. A button that shows no text is "Bouton "
    // followed by its place in the Tab order (1 for the first).
    std::string name;
    // Where its up state is drawn (its hit area when it draws nothing), in stage pixels.
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const MovieButton&) const = default;
};

// The buttons of the movie's main timeline (those inside other clips are not looked for).
struct MovieButtons {
    double stageWidth = 0, stageHeight = 0;  // pixels
    // The buttons on the stage at a frame, in the order Tab moves through them: top to bottom,
    // then left to right, by their drawn top-left corners, as the player orders them.
    std::vector<std::vector<MovieButton>> sets;
    // For each frame of the main timeline, in order: its set.
    std::vector<std::size_t> frames;
    // Whether the movie shows any button.
    bool Any() const
    {
        return std::any_of(sets.begin(), sets.end(), [](const auto& set) { return !set.empty(); });
    }
};

// The movie's main timeline as the player sees it, plus at the end of every frame a frame
// script that sends fscommand(kFrameCommand, the frame's number from 0): so the page playing
// it knows which buttons are on the stage, and that they are there. An uncompressed movie ("FWS"); empty when the
// movie's scripts are ActionScript 3 (which would ignore the added ones) or it cannot be read.
inline constexpr char kFrameCommand[] = "korvane:frame";
std::vector<unsigned char> MovieWithFrameCommands(const std::vector<unsigned char>& body, std::uint8_t version);

// Why a movie whose data does not read cannot be played, found before it plays or by the player.
inline constexpr const char* kDamagedMovie = "le fichier est incomplet ou abîmé";

// What the launcher learns of a movie file before the player is given it, from one reading of
// it: the file and its unpacked data are read once, as they come, within limit bytes each.
struct MovieLook {
    // "" when the file is a Flash movie whose data is all there (uncompressed, zlib-compressed
    // or LZMA-compressed); otherwise why it cannot be played, in a few French words ("le
    // fichier est vide", "ce n'est pas une animation Flash", "le fichier est incomplet", "le
    // fichier est trop volumineux", ...).
    std::string problem;
    // As MovieMayPlaySound.
    bool soundPossible = true;
    // Its buttons; none for an LZMA-compressed movie, or where its data cannot be read.
    MovieButtons buttons;
    // When it shows buttons: the movie as MovieWithFrameCommands makes it.
    std::vector<unsigned char> withFrameCommands;
};
MovieLook LookAtMovie(const std::string& path, std::uint64_t limit = kMovieByteLimit);

// The buttons of a movie's data (what follows the 8 bytes of its file header, uncompressed),
// of the given version (the fourth byte of the file).
MovieButtons FindMovieButtons(const std::vector<unsigned char>& body, std::uint8_t version);

// LookAtMovie(path).problem.
std::string CheckMovieFile(const std::string& path);

// False only when the movie surely plays no sound: it holds no sound, video or ActionScript 3,
// imports nothing, and its scripts neither name a sound, stream, microphone or camera nor load
// another movie (getURL into a level or a clip, loadMovie, a URL made at run time). Anything it
// cannot read, an LZMA-compressed movie or clip event scripts included, counts as sound. The
// same as LookAtMovie(path).soundPossible.
bool MovieMayPlaySound(const std::string& path);

}  // namespace menu
