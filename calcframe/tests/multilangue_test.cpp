// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/multilangue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;

namespace {

// The filled slots, up to the last non-empty one.
std::vector<std::string> Filled(const TLanguageFields& slots)
{
    std::size_t end = slots.size();
    while (end > 0 && slots[end - 1].empty())
        --end;
    return {slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(end)};
}

// A folder of its own for the files of one test, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "multilangue-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (path_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace

TEST(SplitFields, PiecesBetweenSeparators)
{
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"Form1.BtnQuit.Caption;Quitter;Quit", {"Form1.BtnQuit.Caption", "Quitter", "Quit"}},
        {"a;;b", {"a", "", "b"}},
        {";a", {"", "a"}},
        {"a;b;", {"a", "b"}},  // the third piece is empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filled(SplitFields(c.text, ';')), c.pieces) << c.text;
}

TEST(SplitFields, KeepsFiftyOnePiecesAndDropsTheRest)
{
    std::string text = "k";
    for (int i = 1; i <= 52; ++i)
        text += ";" + std::to_string(i);
    const TLanguageFields slots = SplitFields(text, ';');
    EXPECT_EQ(slots[0], "k");
    EXPECT_EQ(slots[50], "50");
    EXPECT_EQ(SplitFields("Form1.Edit.Caption.Extra", '.')[2], "Caption");
}

TEST(ExpandLineBreaks, ReplacesEveryBackslashNPairFromTheLeft)
{
    const std::pair<std::string, std::string> cases[] = {
        {"sans saut", "sans saut"},
        {"a\\nb\\nc", "a\r\nb\r\nc"},
        {"\\\\n", "\\\r\n"},  // the backslash before the pair stays
        {"\\n\\n", "\r\n\r\n"},
        {"fin\\", "fin\\"},
        {"\\N", "\\N"},
    };
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(ExpandLineBreaks(text), expanded) << text;
}

TEST(SetListItem, GrowsTheListUpToTheEntry)
{
    std::vector<std::string> lines{"un", "deux"};
    SetListItem(lines, "six", 5);
    EXPECT_EQ(lines, (std::vector<std::string>{"un", "deux", "", "", "", "six"}));
    SetListItem(lines, "premier", 0);
    EXPECT_EQ(lines.front(), "premier");
    EXPECT_EQ(lines.size(), 6u);

    std::vector<std::string> empty;
    SetListItem(empty, "x", 0);
    EXPECT_EQ(empty, std::vector<std::string>{"x"});
}

TEST(SetListItem, RefusesANegativeOrRunawayEntry)
{
    std::vector<std::string> lines{"un"};
    EXPECT_THROW(SetListItem(lines, "x", -1), Exception);
    EXPECT_THROW(SetListItem(lines, "x", kMaxListEntry + 1), Exception);
    EXPECT_EQ(lines, std::vector<std::string>{"un"});
    SetListItem(lines, "x", kMaxListEntry);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kMaxListEntry) + 1);
}

TEST(ListEntryNumber, WholeNumberFromTheThirdCharacter)
{
    const std::pair<std::string, std::int32_t> cases[] = {
        {"M 5", 5}, {"M 12", 12}, {"M x", 0}, {"M ", 0}, {"M 3x", 0}, {"M -2", -2}, {"M 99999999999", 0},
        {"M +7", 7}, {"M +-5", 0}, {"M -+5", 0}, {"M --5", 0},
    };
    for (const auto& [part, n] : cases)
        EXPECT_EQ(ListEntryNumber(part), n) << part;
}

TEST(WindowKeyName, CutBeforeTheFirstUnderscore)
{
    EXPECT_EQ(WindowKeyName("Form1"), "Form1");
    EXPECT_EQ(WindowKeyName("Form1_b_c"), "Form1");
    EXPECT_EQ(WindowKeyName("_x"), "");
}

TEST(TranslationLine, TakenApartForOneLanguage)
{
    using P = TLineProperty;
    struct Case {
        std::string line;
        std::int32_t language;
        std::string component;
        P property;
        char letter;
        std::int32_t entry;
        std::string text;
    };
    const Case cases[] = {
        {"Form1.BtnQuit.Caption;Quitter;Quit", 2, "BtnQuit", P::lpCaption, 0, 0, "Quit"},
        {"Form1.BtnQuit.Hint;Ferme;Close", 1, "BtnQuit", P::lpHint, 0, 0, "Ferme"},
        {"Form1.ActAide.MCaption;Aide", 1, "ActAide", P::lpMenuCaption, 0, 0, "Aide"},
        {"Form1.ActAide.MHint;Aide", 1, "ActAide", P::lpMenuHint, 0, 0, "Aide"},
        {"Form1.Caption;Titre\\\\nsuite", 1, "Caption", P::lpNone, 0, 0, "Titre\\\r\nsuite"},
        {"Form1.Memo1.M 5;cinq", 1, "Memo1", P::lpListEntry, 'M', 5, "cinq"},
        {"Form1.Memo1.M -2;x", 1, "Memo1", P::lpListEntry, 'M', -2, "x"},
        {"Form1.Memo1.M 99999999999;x", 1, "Memo1", P::lpListEntry, 'M', 0, "x"},
        {"Form1.Memo1.X ;x", 1, "Memo1", P::lpListEntry, 'X', 0, "x"},
        {"Form1.BtnQuit.caption;x", 1, "BtnQuit", P::lpOther, 0, 0, "x"},  // properties keep their case
        {"Form1.BtnQuit.Caption.Font;x", 1, "BtnQuit", P::lpCaption, 0, 0, "x"},
        {"Form1.BtnQuit.Caption;Quitter", 2, "BtnQuit", P::lpCaption, 0, 0, ""},  // beyond the line
        {"Form1.BtnQuit.Caption;Quitter", 0, "BtnQuit", P::lpCaption, 0, 0, ""},  // the key is no text
        {"Form1.BtnQuit.Caption;Quitter", kMaxLanguage + 1, "BtnQuit", P::lpCaption, 0, 0, ""},
        {"Form1;Quitter", 1, "", P::lpNone, 0, 0, "Quitter"},
    };
    for (const Case& c : cases) {
        const TTranslationLine parsed = ParseTranslationLine(c.line, c.language);
        EXPECT_EQ(parsed.component, c.component) << c.line;
        EXPECT_EQ(parsed.property, c.property) << c.line;
        EXPECT_EQ(parsed.listLetter, c.letter) << c.line;
        EXPECT_EQ(parsed.listEntry, c.entry) << c.line;
        EXPECT_EQ(parsed.text, c.text) << c.line;
    }
}

TEST(TranslationLine, BelongsToTheWindowNamedBeforeTheFirstDot)
{
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"Form1.BtnQuit.Caption;x", "Form1", true},
        {"Form1.Caption;x", "Form1", true},
        {"form1.BtnQuit.Caption;x", "Form1", false},  // case counts
        {"Form10.BtnQuit.Caption;x", "Form1", false},
        {"Form1;x.y", "Form1", false},                 // the first dot is past the key
        {"Form1", "Form1", false},
        {".Caption;x", "", true},
    };
    for (const auto& [line, window, belongs] : cases)
        EXPECT_EQ(LineNamesWindow(line, window), belongs) << line << " / " << window;
}

TEST(LanguageFile, IndexLineAndTranslationLines)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::int32_t index;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"plain", "Langue=2\nForm1.Caption;a;b\n", 2, {"Form1.Caption;a;b"}},
        {"blanks, case, CRLF", " lAnGuE = 50 \r\nA.B;x\r\n\r\n   \r\nC.D;y", 50, {"A.B;x", "C.D;y"}},
        {"after empty lines", "\n\nLangue=1\nA.B;x", 1, {"A.B;x"}},
        {"no index line", "A.B;x\nLangue=3", 0, {"A.B;x", "Langue=3"}},
        {"zero", "Langue=0\nA.B;x", 0, {"A.B;x"}},
        {"byte order mark", "\xEF\xBB\xBFLangue=1\nA.B;é", 1, {"A.B;é"}},
        {"byte order mark, Windows-1252", "\xEF\xBB\xBFLangue=2\nA.B;Arr\xEAt;Stop", 2, {"A.B;Arrêt;Stop"}},
        {"Windows-1252", "Langue=1\nA.B;Quitter;Arr\xEAt \x80", 1, {"A.B;Quitter;Arrêt €"}},
        {"trailing blanks kept", "A.B;x ", 0, {"A.B;x "}},
        {"empty", "", 0, {}},
    };
    for (const Case& c : cases) {
        const TLanguageFile file = ParseLanguageFile(c.bytes, "x.lng");
        EXPECT_EQ(file.index, c.index) << c.what;
        EXPECT_EQ(file.lines, c.lines) << c.what;
    }
}

TEST(LanguageFile, WrongIndexNamesTheFile)
{
    for (const char* first : {"Langue=51", "Langue=-1", "Langue=deux", "Langue=", "Langue=2.5", "Langue=+2",
                              "Langue=99999999999"}) {
        try {
            ParseLanguageFile(std::string(first) + "\nA.B;x", "/opt/k/concrete_mix.lng");
            ADD_FAILURE() << first;
        } catch (const ELanguageFile& e) {
            EXPECT_NE(e.Message().find("\"/opt/k/concrete_mix.lng\""), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(first), std::string::npos) << e.Message();
        }
    }
}

TEST(LanguageFile, PathBesideTheProgram)
{
    EXPECT_EQ(LanguageFilePath("/opt/korvane/calculatrice"), "/opt/korvane/calculatrice.lng");
    EXPECT_EQ(LanguageFilePath("/opt/k.v2/menu"), "/opt/k.v2/menu.lng");
    EXPECT_EQ(LanguageFilePath("C:/Korvane/calculatrice.exe"), "C:/Korvane/calculatrice.lng");
}

TEST(LanguageFile, LoadingSetsTheProgramWideState)
{
    TempDir dir;
    TranslationLines() = {"avant"};
    LanguageIndex() = 0;

    // No file: nothing changes.
    EXPECT_FALSE(LoadLanguageFile(dir.Path("absent.lng")));
    EXPECT_EQ(TranslationLines(), std::vector<std::string>{"avant"});

    // A file that cannot be used changes nothing either.
    EXPECT_THROW(LoadLanguageFile(dir.File("bad.lng", "Langue=60\nA.B;x")), ELanguageFile);
    std::filesystem::create_directory(dir.Path("folder.lng"));
    EXPECT_THROW(LoadLanguageFile(dir.Path("folder.lng")), ELanguageFile);
    ASSERT_EQ(mkfifo(dir.Path("pipe.lng").c_str(), 0600), 0);
    EXPECT_THROW(LoadLanguageFile(dir.Path("pipe.lng")), ELanguageFile);  // without waiting for a writer
    if (geteuid() != 0) {  // root reads any file
        const std::string locked = dir.File("locked.lng", "Langue=1\nA.B;x");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_THROW(LoadLanguageFile(locked), ELanguageFile);
    }
    EXPECT_EQ(TranslationLines(), std::vector<std::string>{"avant"});
    EXPECT_EQ(LanguageIndex(), 0);

    EXPECT_TRUE(LoadLanguageFile(dir.File("good.lng", "Langue=2\nForm1.Caption;a;b\n")));
    EXPECT_EQ(TranslationLines(), std::vector<std::string>{"Form1.Caption;a;b"});
    EXPECT_EQ(LanguageIndex(), 2);

    TranslationLines().clear();
    LanguageIndex() = 0;
}

TEST(LanguageFile, LargerThanTheCapIsNotRead)
{
    TempDir dir;
    // A good file padded with empty lines: read at the cap, refused one byte beyond it.
    std::string bytes = "Langue=2\nForm1.Caption;a;b\n";
    bytes.resize(kMaxLanguageFileSize, '\n');
    TranslationLines().clear();
    EXPECT_TRUE(LoadLanguageFile(dir.File("cap.lng", bytes)));
    EXPECT_EQ(TranslationLines(), std::vector<std::string>{"Form1.Caption;a;b"});

    TranslationLines() = {"avant"};
    LanguageIndex() = 0;
    const std::string over = dir.File("over.lng", bytes + "\n");
    try {
        LoadLanguageFile(over);
        ADD_FAILURE() << "a file beyond the cap was read";
    } catch (const ELanguageFile& e) {
        EXPECT_EQ(e.Message(), "Le fichier de langue \"" + over +
                                   "\" n'a pas pu être lu. Le programme démarre sans traduction.");
    }
    EXPECT_EQ(TranslationLines(), std::vector<std::string>{"avant"});
    EXPECT_EQ(LanguageIndex(), 0);

    TranslationLines().clear();
}

TEST(ReportedLine, CutAfterTwoHundredCharactersNeverInsideOne)
{
    const std::string e = "\xC3\xA9";         // é, two bytes
    const std::string euro = "\xE2\x82\xAC";  // €, three bytes
    const auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"Form1.Image1.Caption;x", "Form1.Image1.Caption;x"},
        {times("a", 200), times("a", 200)},
        {times("a", 201), times("a", 200) + "…"},
        {times(e, 200), times(e, 200)},  // characters count, not bytes
        {times("a", 199) + euro + "b", times("a", 199) + euro + "…"},
        {times(euro, 250), times(euro, 200) + "…"},
    };
    for (const auto& [line, reported] : cases)
        EXPECT_EQ(ReportedLine(line), reported) << line.size() << " bytes";
}
