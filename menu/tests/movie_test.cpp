#include "movie.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <zlib.h>

using namespace menu;
namespace fs = std::filesystem;

namespace {

std::string Le32(std::uint32_t n)
{
    return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF), static_cast<char>((n >> 16) & 0xFF),
            static_cast<char>(n >> 24)};
}

// A movie's bytes after its 8-byte header (stage, frame rate, frame count, tags: the End tag).
const std::string kBody = std::string("\x50\x00\x0F\xA0\x00\x00\x0B\xB8\x00\x00\x0C\x01\x00\x00\x00", 15) +
                          std::string(40, '\x11');

std::string Uncompressed()
{
    return "FWS" + std::string(1, '\x06') + Le32(static_cast<std::uint32_t>(8 + kBody.size())) + kBody;
}

std::string Deflated()
{
    uLongf size = compressBound(kBody.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(kBody.data()), kBody.size());
    packed.resize(size);
    return "CWS" + std::string(1, '\x0A') + Le32(static_cast<std::uint32_t>(8 + kBody.size())) + packed;
}

std::string Lzma(std::size_t data, std::size_t present)
{
    return "ZWS" + std::string(1, '\x0D') + Le32(1000) + Le32(static_cast<std::uint32_t>(data)) +
           std::string(5, '\x5D') + std::string(present, '\x00');
}

class MovieFile : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(path_); }
    std::string Write(const std::string& bytes)
    {
        std::ofstream(path_, std::ios::binary) << bytes;
        return path_.string();
    }
    const fs::path path_ = fs::temp_directory_path() / ("korvane-movie-" + std::to_string(::getpid()) + ".swf");
};

TEST_F(MovieFile, OnlyAWholeFlashMovieIsPlayable)
{
    std::string corrupt = Deflated();
    corrupt[12] = static_cast<char>(corrupt[12] ^ 0x55);
    std::string longer = Deflated();
    longer.replace(4, 4, Le32(static_cast<std::uint32_t>(8 + kBody.size() + 1)));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"uncompressed", Uncompressed(), ""},
        {"uncompressed, bytes after the end", Uncompressed() + "xyz", ""},
        {"deflated", Deflated(), ""},
        {"LZMA", Lzma(20, 20), ""},
        {"empty", "", "le fichier est vide"},
        {"a text", "Ceci n'est pas une animation.", "ce n'est pas une animation Flash"},
        {"a picture", "\x89PNG\r\n\x1A\n", "ce n'est pas une animation Flash"},
        {"a length shorter than the header", "FWS\x06" + Le32(4), "ce n'est pas une animation Flash"},
        {"the signature only", "FWS", "le fichier est incomplet"},
        {"uncompressed, cut off", Uncompressed().substr(0, 30), "le fichier est incomplet"},
        {"deflated, cut off", Deflated().substr(0, Deflated().size() - 5), "le fichier est incomplet ou abîmé"},
        {"deflated, damaged", corrupt, "le fichier est incomplet ou abîmé"},
        {"deflated, shorter than it says", longer, "le fichier est incomplet ou abîmé"},
        {"LZMA, cut off", Lzma(20, 19), "le fichier est incomplet"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckMovieFile(Write(c.bytes)), c.reason) << c.name;
}

TEST_F(MovieFile, WhatIsNoFile)
{
    EXPECT_EQ(CheckMovieFile(path_.string()), "le fichier est introuvable");
    fs::create_directories(path_);
    EXPECT_EQ(CheckMovieFile(path_.string()), "ce n'est pas un fichier");
}

}  // namespace
