// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/multilangue.h"

#include "common/core/ascii.h"
#include "common/core/files.h"
#include "common/core/text.h"
#include "common/core/utf8.h"

namespace korvane {

namespace {

std::string Quoted(const std::string& fileName)
{
    return "\"" + fileName + "\"";
}

}  // namespace

std::vector<std::string>& TranslationLines()
{
    static std::vector<std::string> lines;
    return lines;
}

std::int32_t& LanguageIndex()
{
    static std::int32_t index = 0;
    return index;
}

TLanguageFields SplitFields(const std::string& text, char separator)
{
    TLanguageFields slots;
    korvane::SplitFields(text, separator, slots);
    return slots;
}

std::string ExpandLineBreaks(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void SetListItem(std::vector<std::string>& list, const std::string& text, int n)
{
    if (n < 0 || n > kMaxListEntry)
        throw Exception("Indice de liste hors limites (" + std::to_string(n) + ")");
    if (list.size() <= static_cast<std::size_t>(n))
        list.resize(static_cast<std::size_t>(n) + 1);
    list[static_cast<std::size_t>(n)] = text;
}

std::int32_t ListEntryNumber(const std::string& part)
{
    std::int32_t n = 0;
    if (part.size() < 3 || !ParseInt32(part.substr(2), n))
        return 0;
    return n;
}

std::string WindowKeyName(const std::string& windowName)
{
    return windowName.substr(0, windowName.find('_'));
}

bool LineNamesWindow(const std::string& line, const std::string& windowKey)
{
    const std::size_t dot = line.find('.');
    return dot != std::string::npos && line.compare(0, dot, windowKey) == 0;
}

TTranslationLine ParseTranslationLine(const std::string& line, std::int32_t language)
{
    const TLanguageFields fields = SplitFields(line, ';');
    TLanguageFields parts = SplitFields(fields[0], '.');
    TTranslationLine parsed;
    parsed.component = std::move(parts[1]);
    const std::string& property = parts[2];
    if (property.empty())
        parsed.property = TLineProperty::lpNone;
    else if (property == "Caption")
        parsed.property = TLineProperty::lpCaption;
    else if (property == "Hint")
        parsed.property = TLineProperty::lpHint;
    else if (property == "MCaption")
        parsed.property = TLineProperty::lpMenuCaption;
    else if (property == "MHint")
        parsed.property = TLineProperty::lpMenuHint;
    else if (property.size() >= 2 && property[1] == ' ') {
        parsed.property = TLineProperty::lpListEntry;
        parsed.listLetter = property[0];
        parsed.listEntry = ListEntryNumber(property);
    } else
        parsed.property = TLineProperty::lpOther;
    if (language >= 1 && language <= kMaxLanguage)
        parsed.text = ExpandLineBreaks(fields[static_cast<std::size_t>(language)]);
    return parsed;
}

TLanguageFile ParseLanguageFile(const std::string& bytes, const std::string& fileName)
{
    const std::string text = korvane::TextFileToUtf8(bytes);

    TLanguageFile file;
    bool first = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line of blanks holds no key: it counts as an empty line.
        if (TrimBlanks(line).empty())
            continue;
        if (first) {
            first = false;
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos &&
                korvane::EqualsIgnoringAsciiCase(TrimBlanks(line.substr(0, equals)), "langue")) {
                const std::string value = TrimBlanks(line.substr(equals + 1));
                std::int32_t index = -1;
                const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
                if (!digits || !ParseInt32(value, index) || index > kMaxLanguage)
                    throw ELanguageFile("Le fichier de langue " + Quoted(fileName) + " indique une langue incorrecte (" +
                                        TrimBlanks(line) + ") : il faut un nombre de 0 à 50. Le programme démarre sans "
                                        "traduction.");
                file.index = index;
                continue;
            }
        }
        file.lines.push_back(line);
    }
    return file;
}

std::string LanguageFilePath(const std::string& programPath)
{
    return FileBesideProgram(programPath, ".lng").string();
}

bool LoadLanguageFile(const std::string& path)
{
    const TFileContents contents = ReadWholeFile(path, kMaxLanguageFileSize);
    if (contents.problem == TFileProblem::fpMissing)
        return false;
    // Only a plain file of a language file's size: reading a folder fails, reading a pipe could
    // keep the program from ever starting, and so could reading a huge file.
    if (contents.problem != TFileProblem::fpNone)
        throw ELanguageFile("Le fichier de langue " + Quoted(path) +
                            " n'a pas pu être lu. Le programme démarre sans traduction.");

    TLanguageFile file = ParseLanguageFile(contents.bytes, path);
    TranslationLines() = std::move(file.lines);
    LanguageIndex() = file.index;
    return true;
}

std::string ReportedLine(const std::string& line)
{
    // Counting the bytes that start a character (all but UTF-8's continuation bytes) cuts the line
    // before a character, never inside one.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && characters++ == kReportedLineCharacters)
            return line.substr(0, i) + "…";
    }
    return line;
}

}  // namespace korvane
