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

}  // namespace menu
