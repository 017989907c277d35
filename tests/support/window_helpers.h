// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For window tests: the set-up every calculator window test repeats, and the user's gestures they
// share (showing a window active, typing into a field, following the tab order).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QWidget>

#include "calcframe/Unit1_Inter_1b.h"
#include "calcframe/application.h"
#include "calcframe/edits.h"
#include "common/core/fpenv.h"
#include "tests/support/message_box_recorder.h"

namespace korvane_test {

// The frame of a calculator of the test's own: the concrete calculator's place for each part, with
// the title, heading and start text of the result panel the test gives.
inline calcframe::TFrameSettings TestFrame(const QString& title, const QString& heading,
                                           const QString& resultAtStart = QString::fromUtf8(korvane::kShortResetText))
{
    return {.title = title,
            .heading = heading,
            .resultAtStart = resultAtStart,
            .clientWidth = 399, .panelWidth = 300, .image1Top = 32, .image2Top = 162,
            .shapeResultTop = 158, .shapeResultHeight = 83, .buttonRowTop = 251};
}

// Once per test program (initTestCase): the application readied as a calculator program readies
// it, with the decimal comma whatever the machine's locale.
inline void StartApplication()
{
    calcframe::Application().Initialize();
    korvane::SetDecimalSeparator(',');
}

// Before every test (init): no message box left from the test before, and the rounding direction
// a program starts with.
inline void StartTest(MessageBoxRecorder& messages)
{
    messages.boxes.clear();
    korvane::SetRoundMode(korvane::TRoundingMode::rmNearest);
}

// Shows a window and waits until it is the active one, so that the focus moves as the user moves
// it. False when it did not become active.
[[nodiscard]] inline bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Replaces a field's text by typing, as a user does: tabbed into (its text selected), then the keys.
inline void Type(calcframe::TEdit* field, const QString& keys)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, keys);
}

// The control that the Tab key moves the focus to from w.
inline QWidget* NextTabStop(QWidget* w)
{
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

// Clicks the calculate button twice, with the fields as they are: each click shows the text
// expected and leaves the rounding direction upward, so the second click runs under the
// direction the first one left; no box is shown.
inline void VerifyTwoClicks(calcframe::TForm1& form, const MessageBoxRecorder& messages, const QString& expected)
{
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY2(form.ResultText() == expected, qPrintable(QStringLiteral("click %1: %2").arg(click).arg(form.ResultText())));
        QCOMPARE(korvane::GetRoundMode(), korvane::TRoundingMode::rmUp);
    }
    QVERIFY(messages.boxes.isEmpty());
}

// After a click that a fault of the calculation stopped: one error box, with the window's title
// and the fault's message; the result panel still shows what it showed before, and the direction
// the calculation ran under (upward) is still in force.
inline void VerifyFaultReported(const calcframe::TForm1& form, const MessageBoxRecorder& messages, const QString& title,
                                const QString& message, const QString& resultBefore)
{
    QCOMPARE(messages.boxes.size(), 1);
    QCOMPARE(messages.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(messages.boxes[0].title, title);
    QCOMPARE(messages.boxes[0].text, message);
    QCOMPARE(form.ResultText(), resultBefore);
    QCOMPARE(korvane::GetRoundMode(), korvane::TRoundingMode::rmUp);
}

}  // namespace korvane_test
