// A first look at a movie file before the player is given it, so that a file that cannot be
// played is reported plainly rather than by the player's own error panel.
#pragma once

#include <string>

namespace menu {

// "" when the file is a Flash movie whose data is all there (uncompressed, zlib-compressed or
// LZMA-compressed); otherwise why it cannot be played, in a few French words ("le fichier est
// vide", "ce n'est pas une animation Flash", "le fichier est incomplet", ...). Reads the file
// as a stream: a large movie is not held in memory.
std::string CheckMovieFile(const std::string& path);

// False only when the movie surely plays no sound: it holds no sound, video or ActionScript 3,
// imports nothing, and its scripts neither name a sound, stream, microphone or camera nor load
// another movie (getURL into a level or a clip, loadMovie, a URL made at run time). Anything it
// cannot read, an LZMA-compressed movie or clip event scripts included, counts as sound.
bool MovieMayPlaySound(const std::string& path);

}  // namespace menu
