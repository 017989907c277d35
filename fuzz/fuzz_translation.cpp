// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The language-file reader and the taking apart of translation lines, on any file contents
// (invalid UTF-8, NUL bytes, very long lines, CR/LF mixes, no final newline, list entries with
// huge or negative numbers).
//
// Input: the bytes of a language file.
//
// Loading the file raises nothing but ELanguageFile, for a wrong language or a file beyond the
// size limit only, whose message is well-formed UTF-8 and names the file, and which changes
// neither the lines nor the index. Otherwise the index is from 0 to 50 and the lines are
// well-formed UTF-8, neither blank nor holding a line feed, each a whole line of the file (after
// a UTF-8 byte order mark), in order. Then every line is taken apart as
// a window does, in the file's language (or one picked by the line's number when the file names
// none): the key's parts hold no separator; the text holds none, nor any backslash-n pair, and is
// empty when the line has no such language; every list entry is set in one list as the
// multi-line boxes and lists set theirs, the list never growing beyond kMaxListEntry + 1 entries
// and a refused entry leaving it as it was. The window's key name, the line's window and the
// entry number read from any line, and the splitting and line-break expansion of any line, are
// checked against what their comments promise.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "calcframe/core/multilangue.h"
#include "common/core/errors.h"
#include "common/core/utf8.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/memory_file.h"

using namespace korvane;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The bytes read as Windows-1252, written apart from the reader's decoding: the five unassigned
// bytes stay Latin-1 control characters.
std::string Windows1252ToUtf8(const std::string& bytes)
{
    static const char16_t kHigh[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        const char16_t c = b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : b;
        korvane::AppendUtf8(out, c);
    }
    return out;
}

// The whole number that ListEntryNumber must read from the third character on: a sign and
// digits only, within 32 bits; 0 for anything else.
std::int32_t ExpectedEntry(const std::string& part)
{
    if (part.size() < 3)
        return 0;
    std::size_t i = 2;
    const bool negative = part[i] == '-';
    if (part[i] == '-' || part[i] == '+')
        ++i;
    if (i == part.size())
        return 0;
    std::int64_t value = 0;
    for (; i < part.size(); ++i) {
        if (part[i] < '0' || part[i] > '9')
            return 0;
        value = value * 10 + (part[i] - '0');
        if (value > std::int64_t{1} << 31)
            return 0;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(value);
}

void CheckKeyNames(const std::string& line)
{
    const std::string window = WindowKeyName(line);
    FUZZ_CHECK(line.compare(0, window.size(), window) == 0);
    FUZZ_CHECK(window.find('_') == std::string::npos);
    FUZZ_CHECK(window.size() == line.size() || line[window.size()] == '_');

    // A line is the window's when it starts with the window's name and a dot, a name that holds
    // no dot itself.
    const std::size_t dot = line.find('.');
    const bool named = window.find('.') == std::string::npos && line.size() > window.size() &&
                       line[window.size()] == '.';
    FUZZ_CHECK(LineNamesWindow(line, window) == named);
    if (dot != std::string::npos)
        FUZZ_CHECK(LineNamesWindow(line, line.substr(0, dot)));
    else
        FUZZ_CHECK(!LineNamesWindow(line, line));

    FUZZ_CHECK(ListEntryNumber(line) == ExpectedEntry(line));
}

// The pieces of the line between ";" are the line again up to its 51st ";", the other slots
// empty; its expanded text differs from it only where a backslash-n pair became CR LF.
void CheckTextRoutines(const std::string& line)
{
    const TLanguageFields fields = SplitFields(line, ';');
    std::size_t at = 0;
    std::size_t slot = 0;
    for (; slot < fields.size(); ++slot) {
        FUZZ_CHECK(line.compare(at, fields[slot].size(), fields[slot]) == 0);
        at += fields[slot].size();
        if (at == line.size())
            break;
        FUZZ_CHECK(line[at] == ';');
        ++at;
    }
    for (++slot; slot < fields.size(); ++slot)
        FUZZ_CHECK(fields[slot].empty());

    const std::string expanded = ExpandLineBreaks(line);
    FUZZ_CHECK(expanded.size() == line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (expanded[i] == line[i])
            continue;
        FUZZ_CHECK(i + 1 < line.size() && line[i] == '\\' && line[i + 1] == 'n');
        FUZZ_CHECK(expanded[i] == '\r' && expanded[i + 1] == '\n');
        ++i;
    }
}

// What a window does with the line: take it apart, and for a list entry set it in a list.
void CheckLine(const std::string& line, std::int32_t language, std::vector<std::string>& list)
{
    const TTranslationLine parsed = ParseTranslationLine(line, language);
    FUZZ_CHECK(StrictUtf8(parsed.component) && StrictUtf8(parsed.text));
    FUZZ_CHECK(parsed.component.find_first_of(".;") == std::string::npos);
    FUZZ_CHECK(parsed.text.find(';') == std::string::npos);
    FUZZ_CHECK(parsed.text.find("\\n") == std::string::npos);
    FUZZ_CHECK(parsed.text.size() < line.size() || parsed.text.empty());
    if (!parsed.text.empty()) {
        std::int32_t separators = 0;
        for (const char c : line)
            separators += c == ';';
        FUZZ_CHECK(separators >= language);
    }
    if (parsed.property != TLineProperty::lpListEntry) {
        FUZZ_CHECK(parsed.listLetter == 0 && parsed.listEntry == 0);
        return;
    }

    const std::size_t before = list.size();
    const std::int32_t n = parsed.listEntry;
    if (n < 0 || n > kMaxListEntry) {
        const std::string last = before ? list.back() : std::string();
        bool refused = false;
        try {
            SetListItem(list, parsed.text, n);
        } catch (const Exception& error) {
            refused = true;
            FUZZ_CHECK(StrictUtf8(error.Message()));
        }
        FUZZ_CHECK(refused);
        FUZZ_CHECK(list.size() == before && (!before || list.back() == last));
        return;
    }
    SetListItem(list, parsed.text, n);
    const std::size_t index = static_cast<std::size_t>(n);
    FUZZ_CHECK(list.size() == (index < before ? before : index + 1));
    FUZZ_CHECK(list.size() <= static_cast<std::size_t>(kMaxListEntry) + 1);
    FUZZ_CHECK(list[index] == parsed.text);
}

void CheckFile(const std::string& bytes, MemoryFile& disk)
{
    // The reader goes through the file on disk, which also reads the bytes with
    // ParseLanguageFile: reading them twice would double the cost of every input.
    const std::string& path = disk.Write(bytes.data(), bytes.size());
    TranslationLines() = {"avant"};
    LanguageIndex() = -1;
    bool found = false;
    try {
        found = LoadLanguageFile(path);
    } catch (const ELanguageFile& error) {
        // Only a file beyond the size limit, or a first line "Langue=" with a wrong value,
        // refuses a file that can be read, and the refusal changes nothing.
        FUZZ_CHECK(StrictUtf8(error.Message()));
        FUZZ_CHECK(error.Message().find("\"" + path + "\"") != std::string::npos);
        FUZZ_CHECK(error.Message().find(bytes.size() > kMaxLanguageFileSize ? "n'a pas pu être lu"
                                                                          : "indique une langue incorrecte") !=
                   std::string::npos);
        FUZZ_CHECK(TranslationLines().size() == 1 && TranslationLines()[0] == "avant");
        FUZZ_CHECK(LanguageIndex() == -1);
        return;
    }
    FUZZ_CHECK(found);
    FUZZ_CHECK(LanguageIndex() >= 0 && LanguageIndex() <= kMaxLanguage);

    // Each line is a whole line of the file (less the carriage return of a CRLF end), in the
    // file's order. The file's text is its bytes after a UTF-8 byte order mark when they are
    // UTF-8, else their Windows-1252 reading.
    const std::string body = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
    const bool utf8 = StrictUtf8(body);
    const std::string decoded = utf8 ? std::string() : Windows1252ToUtf8(body);
    const std::string& text = utf8 ? body : decoded;
    const auto wholeLineAt = [&](std::size_t at, std::size_t length) {
        const std::size_t end = at + length;
        return (at == 0 || text[at - 1] == '\n') &&
               (end == text.size() || text[end] == '\n' ||
                (text[end] == '\r' && (end + 1 == text.size() || text[end + 1] == '\n')));
    };
    std::size_t from = 0;
    for (const std::string& line : TranslationLines()) {
        FUZZ_CHECK(StrictUtf8(line));
        FUZZ_CHECK(line.find('\n') == std::string::npos);
        bool blank = true;
        for (const char c : line)
            blank = blank && IsBlank(c);
        FUZZ_CHECK(!blank);
        std::size_t at = text.find(line, from);
        while (at != std::string::npos && !wholeLineAt(at, line.size()))
            at = text.find(line, at + 1);
        FUZZ_CHECK(at != std::string::npos);
        from = at + line.size();
    }

    // The list of one control, empty for each file. Its storage is kept from one input to the
    // next rather than allocated again each time (up to ten thousand entries).
    static std::vector<std::string> list;
    const std::vector<std::string>& lines = TranslationLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t language =
            LanguageIndex() > 0 ? LanguageIndex() : static_cast<std::int32_t>(i % kMaxLanguage) + 1;
        CheckKeyNames(lines[i]);
        CheckTextRoutines(lines[i]);
        CheckLine(lines[i], language, list);
    }
    list.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile disk;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        CheckFile(bytes, disk);
    } catch (const std::exception& error) {
        // Our own errors are caught where they are expected: whatever gets here is a fault.
        std::fprintf(stderr, "unexpected error: %s\n", error.what());
        FUZZ_CHECK(false);
    }
    // An input that ends holding more allocations than it freed is run again by libFuzzer under
    // a leak check, which would double the cost of most inputs: the lines it loaded go with it.
    std::vector<std::string>().swap(TranslationLines());
    return 0;
}
