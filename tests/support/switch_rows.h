// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For Qt tests run twice, once each way of one yes-or-no choice.
#pragma once

#include <QTest>

namespace korvane_test {

// The rows of a test's data function for a choice: one bool column, named column, false in the
// row named off and true in the row named on.
inline void AddSwitchRows(const char* column, const char* off, const char* on)
{
    QTest::addColumn<bool>(column);
    QTest::newRow(off) << false;
    QTest::newRow(on) << true;
}

}  // namespace korvane_test
