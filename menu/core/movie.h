// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A first look at a movie file before the player is given it, so that a file that cannot be
// played is reported plainly rather than by the player's own error panel.
#pragma once

#include <cstdint>
#include <string>

namespace menu {

// The largest movie file, and the largest movie once uncompressed, that the launcher reads. A
// menu of pictures and buttons is well under a megabyte and one with video clips a few tens of
// megabytes; this leaves them room many times over, while a file that claims gigabytes (a few
// kilobytes of zlib data can) cannot make the launcher read or unpack without end.
inline constexpr std::uint64_t kMovieByteLimit = 256ull * 1024 * 1024;

// What the launcher learns of a movie file before the player is given it, from one reading of
// it: the file and its unpacked data are read once, as they come, within limit bytes each.
struct MovieLook {
    // "" when the file is a Flash movie whose data is all there (uncompressed, zlib-compressed
    // or LZMA-compressed); otherwise why it cannot be played, in a few French words ("le
    // fichier est vide", "ce n'est pas une animation Flash", "le fichier est incomplet", "le
    // fichier est trop volumineux", ...).
    std::string problem;
    // As MovieMayPlaySound.
    bool may_play_sound = true;
};
MovieLook LookAtMovie(const std::string& path, std::uint64_t limit = kMovieByteLimit);

// LookAtMovie(path).problem.
std::string CheckMovieFile(const std::string& path);

// False only when the movie surely plays no sound: it holds no sound, video or ActionScript 3,
// imports nothing, and its scripts neither name a sound, stream, microphone or camera nor load
// another movie (getURL into a level or a clip, loadMovie, a URL made at run time). Anything it
// cannot read, an LZMA-compressed movie or clip event scripts included, counts as sound. The
// same as LookAtMovie(path).may_play_sound.
bool MovieMayPlaySound(const std::string& path);

}  // namespace menu
