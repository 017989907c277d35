#include "profile.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "utf8.h"

namespace menu {

namespace {

constexpr std::size_t kValueLimit = 2047;  // a 2048-character buffer with its terminator

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Windows-1252 code points of the bytes 0x80 to 0x9F (0 for the five unassigned ones, kept as
// their Latin-1 control characters).
const char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::string DecodeSettingsText(const std::string& bytes)
{
    if (korvane::IsValidUtf8(bytes))
        return bytes;
    std::u32string chars;
    chars.reserve(bytes.size());
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        char32_t c = b;
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
            c = kCp1252High[b - 0x80];
        chars += c;
    }
    return korvane::CharsToUtf8(chars);
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return def;
    std::string text = DecodeSettingsText(std::string(std::istreambuf_iterator<char>(in), {}));
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);  // the byte order mark some editors put at the start of UTF-8 files

    std::istringstream lines(text);
    std::string line;
    bool in_section = false;
    bool section_seen = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed[0] == '[') {
            const std::size_t close = trimmed.find(']');
            const std::string name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            if (section_seen && in_section)
                break;  // only the first section of that name is read
            in_section = SameName(name, section);
            section_seen = section_seen || in_section;
            continue;
        }
        if (!in_section || trimmed.empty() || trimmed[0] == ';')
            continue;
        const std::size_t eq = trimmed.find('=');
        if (eq == std::string::npos || !SameName(Trim(trimmed.substr(0, eq)), key))
            continue;
        std::string value = Trim(trimmed.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.size() > kValueLimit) {
            // 2047 characters, not bytes.
            const std::u32string chars = korvane::Utf8ToChars(value);
            if (chars.size() > kValueLimit)
                value = korvane::CharsToUtf8(chars.substr(0, kValueLimit));
        }
        return value;
    }
    return def;
}

bool ParseProfileInt(const std::string& text, std::int32_t& value)
{
    const std::string s = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    std::uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }
    if (base == 10 && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return false;
    // Hexadecimal values fill all 32 bits: $FFFFFFFF is -1.
    const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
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
