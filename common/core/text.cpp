// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/core/text.h"

#include <charconv>
#include <system_error>

namespace korvane {

namespace {

constexpr std::string_view kBlanks = " \t";

// from_chars reads the whole text or the number is refused: "12x" is no number.
template <class Integer>
bool ParseWhole(std::string_view text, int base, Integer& value)
{
    if (text.empty())
        return false;
    Integer parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

}  // namespace

std::string TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

bool ParseInt32(std::string_view text, std::int32_t& value)
{
    // from_chars takes a minus sign but not a plus sign; and after a plus it would still take a
    // minus ("+-5"), which is two signs.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return false;
    }
    return ParseWhole(text, 10, value);
}

bool ParseUInt32(std::string_view digits, int base, std::uint32_t& value)
{
    // For an unsigned type from_chars refuses any sign, so only digits remain to be read.
    return ParseWhole(digits, base, value);
}

std::size_t SplitFields(std::string_view text, char separator, std::span<std::string> slots)
{
    for (std::string& slot : slots)
        slot.clear();
    std::size_t next = 0;
    std::size_t dropped = 0;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        const std::string_view piece = text.substr(start, at == std::string_view::npos ? at : at - start);
        if (next < slots.size())
            slots[next++].assign(piece);
        else if (!piece.empty())
            ++dropped;
        if (at == std::string_view::npos)
            return dropped;
        start = at + 1;
    }
}

}  // namespace korvane
