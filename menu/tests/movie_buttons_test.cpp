// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The buttons the launcher finds in a movie for screen readers, and the movie it serves with
// frame scripts added: on movies of the project's movie writer.
#include "menu/core/movie.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "tests/support/scratch.h"

using namespace menu;
namespace fs = std::filesystem;

namespace {

class MovieButtonsTest : public ::testing::Test {
protected:
    // Runs the movie writer with arguments (after the mode, the file); the file's bytes.
    std::vector<unsigned char> Write(const std::string& mode, const std::string& arguments)
    {
        const std::string command = std::string("'" KORVANE_SWFWRITER "' ") + mode + " '" + path_.string() + "' " + arguments;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<unsigned char> Body(const std::vector<unsigned char>& file)
    {
        return {file.begin() + 8, file.end()};
    }
    static std::vector<std::string> Names(const std::vector<MovieButton>& set)
    {
        std::vector<std::string> names;
        for (const MovieButton& b : set)
            names.push_back(b.name);
        return names;
    }
    const korvane_test::ScratchDir scratch_;
    const fs::path path_ = scratch_ / "movie.swf";
};

// A menu of six calculators, as the suite's: seven buttons named by their edit texts, where the
// layout puts them (the outline's half width around the box), in reading order.
TEST_F(MovieButtonsTest, TheMenusButtonsAreNamedAndPlacedInReadingOrder)
{
    const auto file = Write("menu", "'Que voulez-vous calculer ?' 'Béton - Mortier=beton' 'Pente de toit=pente_toit' "
                                    "'Peinture murale=a' 'Peinture de plafond=b' 'Papier peint=c' 'Parquet=d' 'Quitter=q'");
    const MovieButtons found = FindMovieButtons(Body(file), file[3]);
    EXPECT_EQ(found.stageWidth, 800);
    EXPECT_EQ(found.stageHeight, 600);
    ASSERT_EQ(found.sets.size(), 1u);
    EXPECT_EQ(found.frames, std::vector<std::size_t>{0});
    EXPECT_EQ(Names(found.sets[0]), (std::vector<std::string>{"Béton - Mortier", "Pente de toit", "Peinture murale",
                                                              "Peinture de plafond", "Papier peint", "Parquet",
                                                              "Quitter"}));
    EXPECT_EQ(found.sets[0][1], (MovieButton{"Pente de toit", 414, 139, 332, 92}));
    EXPECT_EQ(found.sets[0][6], (MovieButton{"Quitter", 594, 509, 152, 52}));
}

// Edit text, static text through its font's code table, no text; a later frame removes one
// button and adds another. Compressed or not, the same.
TEST_F(MovieButtonsTest, EveryCaptionKindAndEveryFrameIsRead)
{
    const auto file = Write("buttons", "go");
    uLongf size = compressBound(uLong(file.size() - 8));
    std::vector<unsigned char> packed(size);
    compress(packed.data(), &size, file.data() + 8, uLong(file.size() - 8));
    packed.resize(size);
    std::vector<unsigned char> compressed(file.begin(), file.begin() + 8);
    compressed[0] = 'C';
    compressed.insert(compressed.end(), packed.begin(), packed.end());
    for (const auto& bytes : {file, compressed}) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const MovieLook look = LookAtMovie(path_.string());
        ASSERT_EQ(look.problem, "");
        ASSERT_EQ(look.buttons.sets.size(), 2u);
        EXPECT_EQ(look.buttons.frames, (std::vector<std::size_t>{0, 1}));
        EXPECT_EQ(Names(look.buttons.sets[0]),
                  (std::vector<std::string>{"Texte modifiable", "Texte statique", "Bouton 3", "Suivant"}));
        EXPECT_EQ(Names(look.buttons.sets[1]),
                  (std::vector<std::string>{"Texte modifiable", "Texte statique", "Bouton 3", "Ajouté"}));
        EXPECT_EQ(look.buttons.sets[1][3], (MovieButton{"Ajouté", 4, 89, 92, 32}));
        EXPECT_FALSE(look.withFrameCommands.empty());
    }
}

// The movie served: the same buttons, its length in its header, a frame script naming each frame
// of the main timeline; a movie without buttons is served as it is.
TEST_F(MovieButtonsTest, FrameScriptsAreAddedToMoviesWithButtonsOnly)
{
    const auto file = Write("buttons", "go");
    const std::vector<unsigned char> served = MovieWithFrameCommands(Body(file), file[3]);
    ASSERT_GT(served.size(), file.size());
    EXPECT_EQ(std::string(served.begin(), served.begin() + 3), "FWS");
    EXPECT_EQ(served[4] | served[5] << 8 | served[6] << 16 | std::uint32_t(served[7]) << 24, served.size());
    const MovieButtons again = FindMovieButtons(Body(served), served[3]);
    const MovieButtons first = FindMovieButtons(Body(file), file[3]);
    EXPECT_EQ(again.sets, first.sets);
    EXPECT_EQ(again.frames, first.frames);
    const std::string text(served.begin(), served.end());
    for (const char* frame : {"0", "1"})
        EXPECT_NE(text.find(std::string("FSCommand:") + kFrameCommand + '\0' + frame + '\0'), std::string::npos) << frame;

    Write("fscommand", "hello");
    EXPECT_TRUE(LookAtMovie(path_.string()).withFrameCommands.empty());
}

}  // namespace
