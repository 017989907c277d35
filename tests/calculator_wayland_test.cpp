// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A calculator on Wayland: the concrete calculator's window opened natively by a compositor of the
// test's own (weston, headless), a volume typed, "Calculer" pressed and the answer read.
#include <QApplication>
#include <QTest>
#include <QWindow>

#include <cstdlib>

#include "concrete_mix/Unit1.h"
#include "tests/support/display_servers.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/window_helpers.h"

using namespace korvane_test;

class CalculatorWaylandTest : public QObject {
    Q_OBJECT

    MessageBoxRecorder messages_;

private slots:
    void initTestCase()
    {
        // Nothing else will do: a platform that stood in for it would pass without Wayland.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        StartApplication();
    }
    void init() { StartTest(messages_); }

    void aVolumeTypedIsCalculated()
    {
        concrete_mix::TForm1 form;
        // Qt gets no window activation from Wayland: exposed is as far as the window goes.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(399, 337));
        Type(form.EditVol, QStringLiteral("1,2"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY2(form.ResultText().contains(QStringLiteral("0,63 m3 de sable, soit 864,01 Kg")),
                 qPrintable(form.ResultText()));
        QVERIFY(messages_.boxes.isEmpty());
    }
};

int main(int argc, char* argv[])
{
    return korvane_test::RunAsClientOf(KORVANE_WESTON, [&] {
        // The headless compositor has no seat, and Qt's own Wayland input method reaches for the
        // seat's text input at every key, so it would crash here; the compose input method, what
        // a desktop without an input method uses, types the keys the same.
        ::setenv("QT_IM_MODULE", "compose", 1);
        QApplication app(argc, argv);
        CalculatorWaylandTest test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "calculator_wayland_test.moc"
