// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the multi-language component needs without a window: the translation lines and the
// language index every window of the program reads, the text routines that take a translation
// line apart, and the language file a program reads at start.
//
// A translation line is a key and up to 50 texts separated by ";": "Form1.BtnQuit.Caption;
// Quitter;Quit". Texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/core/errors.h"

namespace korvane {

// A key, and the texts of languages 1 to 50.
constexpr int kLanguageSlots = 51;
constexpr std::int32_t kMaxLanguage = kLanguageSlots - 1;
using TLanguageFields = std::array<std::string, kLanguageSlots>;

// The program-wide translation lines (numbered from 0) and language index (0: no translation,
// 1 to 50: the language whose text each line gives in that field). Both are set once at start,
// before the window is built.
std::vector<std::string>& TranslationLines();
std::int32_t& LanguageIndex();

// The pieces of text between separators, in slots 0, 1, ...; the other slots are empty. "a;;b"
// gives "a", "" and "b"; pieces beyond the last slot are dropped.
TLanguageFields SplitFields(const std::string& text, char separator);

// Every backslash-n pair replaced by a carriage return and a line feed, from left to right: a
// backslash before such a pair stays ("\\n" gives a backslash and a line break).
std::string ExpandLineBreaks(const std::string& text);

// Makes entry n of the list hold text, appending empty entries first when the list is shorter.
// A negative n, or one beyond kMaxListEntry (a typing slip that would fill memory), raises
// Exception and leaves the list as it was.
constexpr int kMaxListEntry = 9999;
void SetListItem(std::vector<std::string>& list, const std::string& text, int n);

// The entry number of a list key part ("M 5"): the whole number written from its third character
// on, 0 when that is no whole number (or does not fit 32 bits).
std::int32_t ListEntryNumber(const std::string& part);

// The name of the window that a translation key's first part must equal: the window's own name
// cut before its first "_" ("Form1_b" reads the lines of "Form1").
std::string WindowKeyName(const std::string& windowName);

// What a translation line asks of a window in one language. "Form1.BtnQuit.Caption;Quitter;Quit"
// read in language 2 names the control "BtnQuit", its caption and the text "Quit".
enum class TLineProperty {
    lpNone,         // the key has no third part: no control has such a property
    lpCaption,      // "Caption"
    lpHint,         // "Hint"
    lpMenuCaption,  // "MCaption"
    lpMenuHint,     // "MHint"
    lpListEntry,    // a letter, a space and an entry number: "M 5", "C 0"
    lpOther,        // any other property, which changes nothing
};

struct TTranslationLine {
    // The key's second part: the name of a control; "Caption" and "Hint" address the window too.
    std::string component;
    TLineProperty property = TLineProperty::lpNone;
    char listLetter = 0;             // lpListEntry only: the part's first character
    std::int32_t listEntry = 0;      // lpListEntry only: ListEntryNumber of the part
    std::string text;                // the language's text, its line breaks expanded
};

// Whether a translation line is one of the window whose key name (WindowKeyName) is windowKey:
// the line's part before its first "." equals it, case included. A line without a "." belongs to
// no window.
bool LineNamesWindow(const std::string& line, const std::string& windowKey);

// The line taken apart for a language from 1 to kMaxLanguage; any other language has no text.
// Key parts beyond the third are ignored.
TTranslationLine ParseTranslationLine(const std::string& line, std::int32_t language);

// A language file: the language index from a first line "Langue=N", and every other line that
// is not blank as a translation line.
struct TLanguageFile {
    std::int32_t index = 0;
    std::vector<std::string> lines;
};

// A language file that cannot be used: the message says why, naming the file.
class ELanguageFile : public Exception {
public:
    using Exception::Exception;
};

// The file's contents less a leading UTF-8 byte order mark: UTF-8, or Windows-1252 when the
// bytes after the mark are not valid UTF-8; the carriage returns of CRLF line ends are dropped.
// Raises ELanguageFile, naming fileName, when the first line is a "Langue=" line whose value is
// not a whole number from 0 to 50.
TLanguageFile ParseLanguageFile(const std::string& bytes, const std::string& fileName);

// The largest language file a program reads. Every window of the suite translated into all 50
// languages takes some tens of kilobytes; a file many times larger is no language file (a wrong
// file renamed, a runaway export), and reading it whole would hold up the program's start or
// exhaust its memory before the window shows.
constexpr std::size_t kMaxLanguageFileSize = std::size_t{1} << 20;  // 1 MiB

// The program's language file: the program's path with the extension ".lng". Returns false,
// changing nothing, when there is no such file. Otherwise sets TranslationLines and
// LanguageIndex from it and returns true, or raises ELanguageFile, changing nothing, when it
// cannot be read (not a plain file, larger than kMaxLanguageFileSize) or its language is wrong.
std::string LanguageFilePath(const std::string& programPath);
bool LoadLanguageFile(const std::string& path);

// A failing translation line as its report shows it: whole when it has at most
// kReportedLineCharacters characters, otherwise its first kReportedLineCharacters characters
// and "…", so that a runaway line cannot fill the screen with its box.
constexpr std::size_t kReportedLineCharacters = 200;
std::string ReportedLine(const std::string& line);

}  // namespace korvane
