// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher on a desktop without any screen (every monitor unplugged): asking for the whole
// desktop must not crash, and the window keeps the size of window mode.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include "menu/core/classreg.h"
#include "menu/core/registration.h"
#include "menu/main.h"
#include "tests/support/message_box_recorder.h"

class MenuWithoutScreenTest : public QObject {
    Q_OBJECT

private slots:
    void fullScreenWithoutAScreenKeepsTheWindowSize()
    {
        QVERIFY(QGuiApplication::screens().isEmpty());
        QVERIFY(QGuiApplication::primaryScreen() == nullptr);
        QTemporaryDir dir;
        const QString app = dir.filePath(QStringLiteral("app/"));
        QVERIFY(QDir().mkpath(app));
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        // An empty system registry: what this machine has registered must not count.
        qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("system")).toUtf8());
        QVERIFY(QFile::copy(QStringLiteral(KORVANE_FIXTURE_DIR "/libkorvane_fixture_control.so"), app + "Flash.ocx"));
        menu::RegisterControlLibrary((app + "Flash.ocx").toStdString(), true);
        for (const auto& [name, bytes] : {std::pair{"menu.swf", QByteArray("FWS")},
                                          std::pair{"menu.ini", QByteArray("[Menu]\nFullScreen=1\nWidth=640\n")}}) {
            QFile f(app + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        menu::TfmMain::SetProgramPath(app + "menu");

        korvane_test::MessageBoxRecorder messages;
        menu::TfmMain form;
        QVERIFY(form.FlashControl);
        QVERIFY(messages.boxes.isEmpty());
        QVERIFY(!form.FullScreen());
        QCOMPARE(form.size(), QSize(640, 600));
    }
};

int main(int argc, char* argv[])
{
    // A platform with no screen at all, chosen before the application starts.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("noscreen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write("{ \"screens\": [] }") < 0)
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    MenuWithoutScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "menu_noscreen_test.moc"
