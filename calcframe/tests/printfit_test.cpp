// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/core/printfit.h"

#include <gtest/gtest.h>

using korvane::PrintSize;
using korvane::PrintToFitSize;

TEST(PrintToFit, LargestSizeWithTheImageProportions)
{
    struct Case {
        int imageW, imageH, pageW, pageH;
        PrintSize expected;
    };
    const Case cases[] = {
        // A portrait page: the width decides, the height follows.
        {399, 337, 4760, 6779, {4760, 4020}},    // 337 × 4760 / 399 = 4020.35…
        // A landscape page: the height decides, the width follows.
        {399, 337, 6779, 4760, {5636, 4760}},    // 399 × 4760 / 337 = 5635.72…
        // Same proportions: the width is not less than the page width, so the width decides.
        {400, 300, 800, 600, {800, 600}},
        // Halves round away from zero: 3 × 5 / 2 = 7.5.
        {3, 2, 100, 5, {8, 5}},
        {2, 3, 5, 100, {5, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintToFitSize(c.imageW, c.imageH, c.pageW, c.pageH), c.expected)
            << c.imageW << "x" << c.imageH << " on " << c.pageW << "x" << c.pageH;
    }
}
