// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The titles the X11 window system sees, run on a real X server (Xvfb).
#include <QMessageBox>
#include <QTest>

#include "calcframe/Unit1_Inter_1b.h"
#include "calcframe/application.h"
#include "common/app/window_title.h"
#include "tests/support/window_helpers.h"

using namespace calcframe;

namespace {

class TitledForm : public TForm1 {
public:
    TitledForm()
        : TForm1(korvane_test::TestFrame(QStringLiteral("Calculatrice d'essai"), QStringLiteral("Essai")))
    {
        FinishCreate({});
    }
    void Button1Click() override {}
};

}  // namespace

class WindowTitleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run on an X server");
        Application().Initialize();
    }

    void theTitleIsExactlyTheCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("the calculator's own") << QStringLiteral("Calculatrice d'essai");
        // Another caption than the application's title gains no " — program name".
        QTest::newRow("another caption") << QStringLiteral("Menu");
        QTest::newRow("empty") << QString();
    }
    void theTitleIsExactlyTheCaption()
    {
        QFETCH(QString, caption);
        TitledForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Calculatrice d'essai"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(korvane::SystemWindowTitle(&form), QStringLiteral("Calculatrice d'essai"));
        form.setWindowTitle(caption);
        QCOMPARE(korvane::SystemWindowTitle(&form), caption);
        // A window first shown with the caption.
        QWidget plain;
        plain.setWindowTitle(caption);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QCOMPARE(korvane::SystemWindowTitle(&plain), caption);
    }
};

QTEST_MAIN(WindowTitleTest)
#include "window_title_test.moc"
