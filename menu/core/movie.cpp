#include "movie.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

namespace menu {

namespace {

std::uint32_t LittleEndian32(const unsigned char* p)
{
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// Inflates the zlib stream that follows the header without keeping it: true when it is whole
// and gives exactly `expected` bytes.
bool InflatesTo(std::ifstream& in, std::uint64_t expected)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    std::vector<unsigned char> input(64 * 1024), output(64 * 1024);
    std::uint64_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0) {
            in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()));
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(in.gcount());
            if (z.avail_in == 0)
                break;  // the data ends before the stream does
        }
        z.next_out = output.data();
        z.avail_out = static_cast<uInt>(output.size());
        status = inflate(&z, Z_NO_FLUSH);
        produced += output.size() - z.avail_out;
        if (produced > expected)
            break;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && produced == expected;
}

}  // namespace

std::string CheckMovieFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "le fichier est introuvable";
    if (!S_ISREG(st.st_mode))
        return "ce n'est pas un fichier";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "le fichier ne peut pas être lu";
    if (st.st_size == 0)
        return "le fichier est vide";

    // "FWS", "CWS" or "ZWS", the version, and the length of the whole movie once uncompressed.
    std::array<unsigned char, 8> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    const bool signature = got >= 3 && (header[0] == 'F' || header[0] == 'C' || header[0] == 'Z') &&
                           header[1] == 'W' && header[2] == 'S';
    if (!signature)
        return "ce n'est pas une animation Flash";
    if (got < header.size())
        return "le fichier est incomplet";
    const std::uint32_t length = LittleEndian32(header.data() + 4);
    if (length < header.size())
        return "ce n'est pas une animation Flash";
    const auto size = static_cast<std::uint64_t>(st.st_size);

    switch (header[0]) {
    case 'F':
        return size < length ? "le fichier est incomplet" : "";
    case 'C':
        return InflatesTo(in, length - header.size()) ? "" : "le fichier est incomplet ou abîmé";
    default: {
        // LZMA: the compressed length, five bytes of coder properties, then the data.
        std::array<unsigned char, 4> packed{};
        in.read(reinterpret_cast<char*>(packed.data()), packed.size());
        if (in.gcount() != static_cast<std::streamsize>(packed.size()))
            return "le fichier est incomplet";
        return size < 17 + std::uint64_t{LittleEndian32(packed.data())} ? "le fichier est incomplet" : "";
    }
    }
}

}  // namespace menu
