// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/profile.h"

#include <cstring>
#include <sstream>

#include "common/core/ascii.h"
#include "common/core/files.h"
#include "common/core/text.h"
#include "common/core/utf8.h"

namespace menu {

namespace {

constexpr std::size_t kValueLimit = 2047;  // a 2048-character buffer with its terminator

using korvane::TrimBlanks;

}  // namespace

std::string DecodeSettingsText(const std::string& bytes)
{
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        const auto unit = [&](std::size_t i) -> char32_t {
            return little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
        };
        std::u32string chars;
        chars.reserve(bytes.size() / 2);
        std::size_t i = 2;
        for (; i + 1 < bytes.size(); i += 2) {
            const char32_t u = unit(i);
            if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
                const char32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    chars += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                    continue;
                }
            }
            // A lone half of a surrogate pair is no character.
            chars += (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : u;
        }
        if (i < bytes.size())
            chars += 0xFFFD;  // an odd byte at the end: a cut-off character
        return korvane::CharsToUtf8(chars);
    }
    return korvane::TextFileToUtf8(bytes);
}

bool ReadSettingsFile(const std::string& file, std::string& bytes, std::string* problem)
{
    korvane::TFileContents contents = korvane::ReadWholeFile(file);
    bytes = std::move(contents.bytes);
    if (problem) {
        switch (contents.problem) {
        case korvane::TFileProblem::fpNone: problem->clear(); break;
        case korvane::TFileProblem::fpMissing: *problem = "missing"; break;
        case korvane::TFileProblem::fpFolder: *problem = "is a folder"; break;
        case korvane::TFileProblem::fpNotPlainFile: *problem = "is not a plain file"; break;
        case korvane::TFileProblem::fpUnreadable:
        case korvane::TFileProblem::fpTooLarge:  // no limit is asked for
            *problem = std::string("cannot be read: ") + std::strerror(contents.error);
            break;
        }
    }
    return contents.problem == korvane::TFileProblem::fpNone;
}

bool SameSettingsName(const std::string& a, const std::string& b)
{
    return korvane::EqualsIgnoringAsciiCase(a, b);
}

TSettingsLine ParseSettingsLine(const std::string& raw)
{
    TSettingsLine result;
    const std::string trimmed = TrimBlanks(raw);
    if (trimmed.empty() || trimmed[0] == ';')
        return result;
    if (trimmed[0] == '[') {
        const std::size_t close = trimmed.find(']');
        result.kind = TSettingsLine::kSection;
        result.name = TrimBlanks(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return result;
    }
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string::npos)
        return result;
    result.kind = TSettingsLine::kEntry;
    result.name = TrimBlanks(trimmed.substr(0, eq));
    std::string value = TrimBlanks(trimmed.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > kValueLimit) {
        // 2047 characters, not bytes.
        const std::u32string chars = korvane::Utf8ToChars(value);
        if (chars.size() > kValueLimit)
            value = korvane::CharsToUtf8(chars.substr(0, kValueLimit));
    }
    result.value = std::move(value);
    return result;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& file)
{
    std::string bytes;
    if (!ReadSettingsFile(file, bytes))
        return def;
    std::istringstream lines(DecodeSettingsText(bytes));
    std::string line;
    bool inSection = false;
    bool sectionSeen = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        TSettingsLine parsed = ParseSettingsLine(line);
        if (parsed.kind == TSettingsLine::kSection) {
            if (sectionSeen && inSection)
                break;  // only the first section of that name is read
            inSection = SameSettingsName(parsed.name, section);
            sectionSeen = sectionSeen || inSection;
        } else if (inSection && parsed.kind == TSettingsLine::kEntry && SameSettingsName(parsed.name, key)) {
            return std::move(parsed.value);
        }
    }
    return def;
}

bool ParseProfileInt(const std::string& text, std::int32_t& value)
{
    const std::string number = TrimBlanks(text);
    std::string_view digits = number;
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+'))
        digits.remove_prefix(1);
    if (digits.starts_with('$'))
        digits.remove_prefix(1);
    else if (digits.starts_with("0x") || digits.starts_with("0X"))
        digits.remove_prefix(2);
    else
        return korvane::ParseInt32(number, value);
    std::uint32_t bits = 0;
    if (!korvane::ParseUInt32(digits, 16, bits))
        return false;
    // Hexadecimal values fill all 32 bits: $FFFFFFFF is -1, and a minus sign negates that.
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return true;
}

std::int32_t GetPrivateProfileInt(const std::string& section, const std::string& key, std::int32_t def,
                                  const std::string& file)
{
    std::int32_t value = def;
    const std::string text = GetPrivateProfileString(section, key, std::string(), file);
    return ParseProfileInt(text, value) ? value : def;
}

}  // namespace menu
