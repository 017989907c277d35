// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/print_page.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/core/ascii.h"

namespace korvane {

namespace {

struct NamedSize {
    std::string_view pwg;
    std::string_view ppd;
    int width;
    int length;
};

// The sizes an office printer's PPD names, with their PWG names.
constexpr NamedSize kCommonSizes[] = {
    {"iso_a3_297x420mm", "A3", 29700, 42000},
    {"iso_a4_210x297mm", "A4", 21000, 29700},
    {"iso_a5_148x210mm", "A5", 14800, 21000},
    {"iso_a6_105x148mm", "A6", 10500, 14800},
    {"iso_b5_176x250mm", "ISOB5", 17600, 25000},
    {"jis_b5_182x257mm", "B5", 18200, 25700},
    {"na_letter_8.5x11in", "Letter", 21590, 27940},
    {"na_legal_8.5x14in", "Legal", 21590, 35560},
    {"na_executive_7.25x10.5in", "Executive", 18415, 26670},
    {"na_ledger_11x17in", "Tabloid", 27940, 43180},
    {"na_number-10_4.125x9.5in", "Env10", 10478, 24130},
    {"iso_dl_110x220mm", "EnvDL", 11000, 22000},
    {"iso_c5_162x229mm", "EnvC5", 16200, 22900},
};

constexpr NamedSize kA4 = kCommonSizes[1];

// Two sizes are the same medium when they differ by less than a millimetre: a PPD gives whole
// points, which are not whole hundredths of millimetres (A4 is 595 × 842 pt).
bool SameSize(int w1, int l1, int w2, int l2)
{
    return std::abs(w1 - w2) < 100 && std::abs(l1 - l2) < 100;
}

std::optional<double> Number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0) || value > 10000)
        return std::nullopt;
    return value;
}

// The "WxHin" or "WxHmm" part of a PWG self-describing name.
std::optional<std::pair<int, int>> DimensionsPart(std::string_view part)
{
    double perUnit = 0;
    if (part.ends_with("in"))
        perUnit = 2540;
    else if (part.ends_with("mm"))
        perUnit = 100;
    else
        return std::nullopt;
    part.remove_suffix(2);
    const std::size_t x = part.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = Number(part.substr(0, x));
    const auto length = Number(part.substr(x + 1));
    if (!width || !length)
        return std::nullopt;
    return std::pair{int(std::lround(*width * perUnit)), int(std::lround(*length * perUnit))};
}

std::string_view Option(const PrintDestination& destination, std::string_view name)
{
    for (const auto& [key, value] : destination.options)
        if (key == name)
            return value;
    return {};
}

bool HasOption(const PrintDestination& destination, std::string_view name)
{
    for (const auto& option : destination.options)
        if (option.first == name)
            return true;
    return false;
}

// The medium a name stands for on this queue: the queue's own entry of that name, else the one
// of that size with a printable border, else its borderless one (when that is all it offers),
// else the size alone, with the margins of the queue's default medium when it is that size.
std::optional<PrintMedium> MediumNamed(const PrintDestination& destination, std::string_view name)
{
    for (const PrintMedium& medium : destination.media)
        if (!medium.name.empty() && EqualsIgnoringAsciiCase(medium.name, name))
            return medium;
    const auto size = MediumSize(name);
    if (!size)
        return std::nullopt;
    const PrintMedium* borderless = nullptr;
    for (const PrintMedium& medium : destination.media) {
        if (!SameSize(medium.width, medium.length, size->first, size->second))
            continue;
        if (!medium.Borderless())
            return medium;
        if (!borderless)
            borderless = &medium;
    }
    if (borderless)
        return *borderless;
    PrintMedium medium{std::string(name), size->first, size->second};
    if (const auto& col = destination.mediaColDefault;
        col && SameSize(col->width, col->length, medium.width, medium.length)) {
        medium.left = col->left;
        medium.bottom = col->bottom;
        medium.right = col->right;
        medium.top = col->top;
    }
    return medium;
}

// The first name of a list ("Letter,Auto" names a size and a tray) that is a known size.
std::optional<PrintMedium> MediumOfList(const PrintDestination& destination, std::string_view list)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (const auto medium = MediumNamed(destination, list.substr(0, comma)))
            return medium;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

std::optional<PrintOrientation> OrientationOf(int value)
{
    if (value >= 3 && value <= 6)
        return PrintOrientation(value);
    return std::nullopt;
}

PrintOrientation ChosenOrientation(const PrintDestination& destination)
{
    if (const std::string_view value = Option(destination, "orientation-requested"); !value.empty()) {
        int number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error == std::errc() && end == value.data() + value.size())
            if (const auto orientation = OrientationOf(number))
                return *orientation;
    }
    // lp's "-o landscape" carries no value; "landscape=false" turns it off.
    if (HasOption(destination, "landscape")) {
        const std::string_view value = Option(destination, "landscape");
        if (!EqualsIgnoringAsciiCase(value, "false") && !EqualsIgnoringAsciiCase(value, "no") &&
            !EqualsIgnoringAsciiCase(value, "off"))
            return PrintOrientation::Landscape;
    }
    return OrientationOf(destination.orientationDefault).value_or(PrintOrientation::Portrait);
}

}  // namespace

std::optional<std::pair<int, int>> MediumSize(std::string_view name)
{
    for (const NamedSize& size : kCommonSizes)
        if (EqualsIgnoringAsciiCase(name, size.pwg) || EqualsIgnoringAsciiCase(name, size.ppd))
            return std::pair{size.width, size.length};
    // class_name_WxHunit, perhaps followed by a variant ("_borderless").
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('_', start), name.size());
        if (start > 0)
            if (const auto size = DimensionsPart(name.substr(start, end - start)))
                return size;
        start = end + 1;
    }
    return std::nullopt;
}

PrintPage PageForDestination(const PrintDestination& destination)
{
    PrintPage page;
    std::optional<PrintMedium> medium;
    for (const char* option : {"media", "PageSize", "PageRegion"})
        if (!medium)
            medium = MediumOfList(destination, Option(destination, option));
    if (!medium)
        medium = MediumOfList(destination, destination.mediaDefault);
    if (!medium && destination.mediaColDefault && destination.mediaColDefault->width > 0 &&
        destination.mediaColDefault->length > 0)
        medium = destination.mediaColDefault;
    if (!medium) {
        medium = PrintMedium{std::string(kA4.pwg), kA4.width, kA4.length};
        page.guessed = true;
    }
    page.medium = *medium;
    page.orientation = ChosenOrientation(destination);

    // The content turned a quarter turn anticlockwise on the sheet has the sheet's bottom margin
    // on its left, the sheet's left margin at its top, and so on round: each quarter turn moves
    // the margins one place along left, top, right, bottom.
    const PrintMedium& m = page.medium;
    const int sheet[4] = {m.left, m.top, m.right, m.bottom};
    const int turns = page.orientation == PrintOrientation::Landscape          ? 1
                      : page.orientation == PrintOrientation::ReversePortrait  ? 2
                      : page.orientation == PrintOrientation::ReverseLandscape ? 3
                                                                               : 0;
    const auto side = [&](int contentSide) { return sheet[(contentSide + 4 - turns) % 4]; };
    page.left = side(0);
    page.top = side(1);
    page.right = side(2);
    page.bottom = side(3);
    page.width = turns % 2 ? m.length : m.width;
    page.height = turns % 2 ? m.width : m.length;
    return page;
}

}  // namespace korvane
