// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/print_page.h"

#include <gtest/gtest.h>

using korvane::MediumSize;
using korvane::PageForDestination;
using korvane::PrintDestination;
using korvane::PrintMedium;
using korvane::PrintOrientation;
using korvane::PrintPage;

namespace {

// An office printer's sizes, with margins unequal on every side so that a side taken for another
// shows: left 100, bottom 200, right 300, top 400 (hundredths of millimetres).
const PrintMedium kA4{.name = "iso_a4_210x297mm", .width = 20990, .length = 29704,
                      .left = 100, .bottom = 200, .right = 300, .top = 400};
// The width is 148.17 mm where the name says 148, so a result of 14817 can only come from the
// queue's list, not from the name. Its margins differ from those of the other sizes, so borrowed
// ones show as well.
const PrintMedium kA5{.name = "iso_a5_148x210mm", .width = 14817, .length = 20990,
                      .left = 423, .bottom = 1411, .right = 423, .top = 705};
// Four different margins, as for A4: the orientation test relies on this to see which side ends up
// where.
const PrintMedium kLetter{.name = "na_letter_8.5x11in", .width = 21590, .length = 27940,
                          .left = 100, .bottom = 200, .right = 300, .top = 400};
const PrintMedium kLegal{.name = "na_legal_8.5x14in", .width = 21590, .length = 35560,
                         .left = 635, .bottom = 1270, .right = 635, .top = 635};
// Same width and length as kLetter, so only the name and the margins tell the twins apart.
const PrintMedium kLetterBorderless{.name = "na_letter_8.5x11in_borderless", .width = 21590, .length = 27940};
const PrintMedium kLegalBorderless{.name = "na_legal_8.5x14in_borderless", .width = 21590, .length = 35560};

// The name and the size given as default agree on A4 here. A test that wants to see one of them
// decide has to change or clear the other.
PrintDestination Office()
{
    PrintDestination d;
    d.media = {kA4, kA5, kLetter, kLegal};
    d.mediaDefault = "iso_a4_210x297mm";
    d.mediaColDefault = kA4;
    return d;
}

// The virtual PDF printer: every size borderless, no default by name, Letter as its size.
PrintDestination PdfPrinter()
{
    PrintDestination d;
    d.media = {kLetterBorderless, kLegalBorderless};
    // The name stays empty on purpose: the page must come back with this medium as it is, not with
    // the listed borderless Letter of the same size.
    d.mediaColDefault = PrintMedium{.name = "", .width = 21590, .length = 27940};
    return d;
}

// Puts the options before those already there, since the first of two equal names wins.
// With(With(d, media=Letter), media=Legal) therefore holds Legal, then Letter, and gives Legal.
// The destination is taken by value, so the caller's own stays unchanged.
PrintDestination With(PrintDestination d, std::vector<std::pair<std::string, std::string>> options)
{
    d.options.insert(d.options.begin(), options.begin(), options.end());
    return d;
}

}  // namespace

// The order checked is: media, PageSize, the default's name, the default's size, and last a
// guessed A4. A name that cannot be resolved passes the choice on to the next step.
TEST(PrintPage, TheUsersChoiceThenTheQueuesDefaultByNameThenBySize)
{
    // A4 is not listed and the default size is Letter, so nothing supplies margins: the size comes
    // from the name alone, 21000 x 29700.
    PrintDestination pdfNamedA4 = PdfPrinter();
    pdfNamedA4.mediaDefault = "A4";
    PrintDestination unknownDefault = Office();
    unknownDefault.mediaDefault = "Custom.Foo";
    // Without a default name, the size must decide, and A5 differs from the A4 that Office() would
    // give.
    PrintDestination mediaColOnly = Office();
    mediaColOnly.mediaDefault.clear();
    mediaColOnly.mediaColDefault = kA5;
    PrintDestination nothingSaid;
    // Only Letter is listed, but the default size is still kA4. Asking for A4 gives 21000 x 29700
    // from the name, with kA4's margins, although kA4 measures 20990 x 29704: sizes this close
    // have to count as the same.
    PrintDestination sizeUnlisted = Office();
    sizeUnlisted.media = {kLetter};

    struct Case {
        const char* what;
        PrintDestination destination;
        PrintMedium expected;
    };
    // Where a bordered and a borderless Letter are both listed, the borderless one is put first,
    // which shows that the kind decides and not the place in the list.
    const Case cases[] = {
        {"the queue's default by PWG name", Office(), kA4},
        {"the user's PPD name, with the queue's margins for it", With(Office(), {{"media", "Letter"}}), kLetter},
        {"the user's PWG name", With(Office(), {{"media", "na_legal_8.5x14in"}}), kLegal},
        {"the user's PageSize (lpoptions -o PageSize=Letter)", With(Office(), {{"PageSize", "Letter"}}), kLetter},
        {"media comes before PageSize", With(Office(), {{"media", "Legal"}, {"PageSize", "Letter"}}), kLegal},
        {"the option the print system puts first (an instance's, merged over the queue's)",
         With(With(Office(), {{"media", "Letter"}}), {{"media", "Legal"}}), kLegal},
        {"a size and a tray", With(Office(), {{"media", "Letter,Auto"}}), kLetter},
        {"a name in another case", With(Office(), {{"media", "letter"}}), kLetter},
        {"a name the queue does not know falls to its default",
         With(Office(), {{"media", "Custom.Foo"}}), kA4},
        {"the queue's default by PPD name", [] { auto d = Office(); d.mediaDefault = "A5"; return d; }(), kA5},
        {"an unknown default name falls to the default size", unknownDefault, kA4},
        {"the default size alone", mediaColOnly, kA5},
        {"borderless Letter when the queue has only borderless sizes", With(PdfPrinter(), {{"media", "Letter"}}),
         kLetterBorderless},
        {"the PDF printer's default size", PdfPrinter(), PrintMedium{.name = "", .width = 21590, .length = 27940}},
        {"a size the queue does not list, without margins", pdfNamedA4, PrintMedium{.name = "A4", .width = 21000, .length = 29700}},
        {"a size the queue does not list, with its default's margins when that is it",
         With(sizeUnlisted, {{"media", "A4"}}), PrintMedium{.name = "A4", .width = 21000, .length = 29700,
                                                            .left = 100, .bottom = 200, .right = 300, .top = 400}},
        {"a bordered size before its borderless twin",
         [] { auto d = Office(); d.media.insert(d.media.begin(), kLetterBorderless); d.options = {{"media", "Letter"}}; return d; }(),
         kLetter},
        {"borderless when the user names it", With([] { auto d = Office(); d.media.push_back(kLetterBorderless); return d; }(),
                                                   {{"media", "na_letter_8.5x11in_borderless"}}),
         kLetterBorderless},
        {"nothing said: A4", nothingSaid, PrintMedium{.name = "iso_a4_210x297mm", .width = 21000, .length = 29700}},
    };
    for (const Case& c : cases) {
        const PrintPage page = PageForDestination(c.destination);
        EXPECT_EQ(page.medium, c.expected) << c.what << ": got " << page.medium.name << " " << page.medium.width
                                           << "x" << page.medium.length;
        // Only the last row may be a guess. It is recognised by its text, so the two strings must
        // be changed together.
        EXPECT_EQ(page.guessed, std::string_view(c.what) == "nothing said: A4") << c.what;
        EXPECT_EQ(page.orientation, PrintOrientation::Portrait) << c.what;
    }
}

TEST(PrintPage, OrientationTurnsTheContentAndItsMargins)
{
    // Letter, margins left 100, bottom 200, right 300, top 400. Landscape is the content turned a
    // quarter turn anticlockwise on the sheet: its top runs along the sheet's left edge, its left
    // along the sheet's bottom edge.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> options;
        // 0 means that the queue states no orientation; otherwise the values are those of
        // orientation-requested, 3 for portrait to 6 for reverse portrait.
        int queueDefault;
        PrintOrientation orientation;
        // The page as the content sees it, after the turn, with the margins in another order than
        // in PrintMedium. For reverse landscape, left is the sheet's top (400), top its right
        // (300), right its bottom (200) and bottom its left (100).
        int width, height, left, top, right, bottom;
    };
    const Case cases[] = {
        {"portrait", {}, 0, PrintOrientation::Portrait, 21590, 27940, 100, 400, 300, 200},
        {"landscape", {{"orientation-requested", "4"}}, 0, PrintOrientation::Landscape, 27940, 21590, 200, 100, 400, 300},
        {"reverse landscape", {{"orientation-requested", "5"}}, 0, PrintOrientation::ReverseLandscape, 27940, 21590,
         400, 300, 200, 100},
        {"reverse portrait", {{"orientation-requested", "6"}}, 0, PrintOrientation::ReversePortrait, 21590, 27940, 300,
         200, 100, 400},
        {"lp's -o landscape", {{"landscape", ""}}, 0, PrintOrientation::Landscape, 27940, 21590, 200, 100, 400, 300},
        {"landscape=false", {{"landscape", "false"}}, 0, PrintOrientation::Portrait, 21590, 27940, 100, 400, 300, 200},
        {"the queue's default", {}, 4, PrintOrientation::Landscape, 27940, 21590, 200, 100, 400, 300},
        {"the user's portrait over the queue's landscape", {{"orientation-requested", "3"}}, 4,
         PrintOrientation::Portrait, 21590, 27940, 100, 400, 300, 200},
        {"a value that is no orientation", {{"orientation-requested", "7"}}, 0, PrintOrientation::Portrait, 21590,
         27940, 100, 400, 300, 200},
    };
    for (const Case& c : cases) {
        PrintDestination d = With(Office(), c.options);
        // Letter replaces the queue's A4. No row names a medium, so it does not matter that this
        // comes last.
        d.options.emplace_back("media", "Letter");
        d.orientationDefault = c.queueDefault;
        const PrintPage page = PageForDestination(d);
        EXPECT_EQ(page.orientation, c.orientation) << c.what;
        // The medium describes the sheet and stays unturned; only the page's own width, height and
        // margins follow the orientation.
        EXPECT_EQ(page.medium, kLetter) << c.what;
        EXPECT_EQ((std::vector{page.width, page.height, page.left, page.top, page.right, page.bottom}),
                  (std::vector{c.width, c.height, c.left, c.top, c.right, c.bottom}))
            << c.what;
        EXPECT_TRUE(page.HasPrintableArea()) << c.what;
    }
}

TEST(PrintPage, AMediumWhoseMarginsMeetHasNoPrintableArea)
{
    PrintDestination d;
    // The side margins just meet: 10000 - 5000 - 5000 leaves a width of 0, which already counts as
    // no area. With no options and no default name, this size is the one used.
    d.mediaColDefault = PrintMedium{.name = "", .width = 10000, .length = 15000,
                                    .left = 5000, .bottom = 0, .right = 5000, .top = 0};
    EXPECT_FALSE(PageForDestination(d).HasPrintableArea());
    // Now the height alone fails: 15000 - 7500 - 7600 is -100, while the full width is free.
    d.mediaColDefault = PrintMedium{.name = "", .width = 10000, .length = 15000,
                                    .left = 0, .bottom = 7500, .right = 0, .top = 7600};
    EXPECT_FALSE(PageForDestination(d).HasPrintableArea());
}

// Sizes are in hundredths of a millimetre, so an inch is 2540: 3.5 x 5 in gives 8890 x 12700, and
// 100.5 mm gives 10050.
TEST(PrintPage, SizesByName)
{
    using Size = std::optional<std::pair<int, int>>;
    // A self-describing name needs its leading parts before the dimensions, so "8x10in" alone
    // gives nothing, and neither does a zero side. Text after the dimensions, such as
    // "_borderless", does not change the size.
    const std::pair<const char*, Size> cases[] = {
        {"A4", Size({21000, 29700})},
        {"iso_a4_210x297mm", Size({21000, 29700})},
        {"Legal", Size({21590, 35560})},
        {"na_letter_8.5x11in", Size({21590, 27940})},
        {"na_letter_8.5x11in_borderless", Size({21590, 27940})},
        {"oe_photo-l_3.5x5in", Size({8890, 12700})},
        {"custom_card_100.5x150mm", Size({10050, 15000})},
        {"Custom.8x10in", std::nullopt},
        {"custom_zero_0x150mm", std::nullopt},
        {"8x10in", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(MediumSize(name), expected) << name;
}
