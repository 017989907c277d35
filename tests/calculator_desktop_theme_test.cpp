// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculators as a desktop that configures Qt starts them: with qt6ct as Qt's platform theme,
// with its default settings and with a user's 9-point font, and with KDE Plasma's theme where it is
// installed. Every calculator draws its window to the same pixels as without a theme: its face and
// layout are its own. Each program runs headless with the window grab plugin, its settings
// (XDG_CONFIG_HOME) and home in folders of the test's own.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include "generated/calculators.h"

namespace {

// A user's font in each theme's settings: 9 points, in another family than the windows' face.
constexpr const char* kUserFont = "DejaVu Sans,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1";

struct Theme {
    QString name;        // QT_QPA_PLATFORMTHEME; empty: none
    QString plugin;      // the file of its plugin, which the program must have loaded
    QString configFile;  // its settings file, under XDG_CONFIG_HOME
    QByteArray config;   // what the user's settings file holds; empty: none at all
};

struct Grab {
    QImage image;
    QString themes;  // the theme plugins the program loaded
    QString failure;
};

// Starts program under theme and grabs its window once the event loop has run.
Grab GrabWindow(const QString& program, const Theme& theme)
{
    Grab grab;
    QTemporaryDir folder;
    const QDir root(folder.path());
    if (!folder.isValid() || !root.mkpath(QStringLiteral("home")) || !root.mkpath(QStringLiteral("config")) ||
        !root.mkpath(QStringLiteral("runtime")) ||
        !QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        grab.failure = QStringLiteral("no scratch folder");
        return grab;
    }
    if (!theme.config.isEmpty()) {
        const QString path = root.filePath(QStringLiteral("config/") + theme.configFile);
        QFile file(path);
        if (!root.mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(theme.config) != theme.config.size()) {
            grab.failure = QStringLiteral("cannot write ") + path;
            return grab;
        }
    }
    const QString picture = root.filePath(QStringLiteral("window.png"));
    // Nothing of the tester's desktop: only what the program needs to start, and the theme.
    QProcessEnvironment environment;
    for (const char* kept : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(kept))
            environment.insert(QString::fromLatin1(kept), qEnvironmentVariable(kept));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!theme.name.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), theme.name);
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(KORVANE_GRAB_PLUGIN_DIR));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("windowgrab"));
    environment.insert(QStringLiteral("KORVANE_GRAB_FILE"), picture);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QDir(QStringLiteral(KORVANE_SUITE_BUILD_DIR)).filePath(program), {});
    const bool ended = process.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        grab.failure = QStringLiteral("%1 ended with %2: %3%4").arg(program).arg(process.exitCode()).arg(output, errors);
        return grab;
    }
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("themes=")))
            grab.themes = line.mid(7);
    grab.image = QImage(picture).convertToFormat(QImage::Format_RGB32);
    if (grab.image.isNull())
        grab.failure = program + QStringLiteral(" saved no picture: ") + output + errors;
    return grab;
}

}  // namespace

class CalculatorDesktopThemeTest : public QObject {
    Q_OBJECT

private slots:
    void drawsAsWithoutATheme_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("theme");
        const QByteArray qt6ctFont = QByteArray("[Fonts]\ngeneral=\"") + kUserFont + "\"\n";
        const QByteArray kdeFont = QByteArray("[General]\nfont=") + kUserFont + "\n";
        themes_ = {{QStringLiteral("qt6ct"), QStringLiteral("libqt6ct.so"), QStringLiteral("qt6ct/qt6ct.conf"), {}},
                   {QStringLiteral("qt6ct"), QStringLiteral("libqt6ct.so"), QStringLiteral("qt6ct/qt6ct.conf"), qt6ctFont}};
        // KDE Plasma's theme only where it is installed (Debian 13 has it, not 12).
        if (QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                          QStringLiteral("/platformthemes/KDEPlasmaPlatformTheme6.so"))) {
            for (const QByteArray& config : {QByteArray(), kdeFont})
                themes_.append({QStringLiteral("kde"), QStringLiteral("KDEPlasmaPlatformTheme6.so"),
                                QStringLiteral("kdeglobals"), config});
        }
        for (const korvane::CalculatorRow& row : korvane::kCalculators) {
            const QString program = QString::fromUtf8(row.program);
            for (int theme = 0; theme < themes_.size(); ++theme) {
                const Theme& t = themes_[theme];
                const QString settings = t.config.isEmpty() ? QStringLiteral("its defaults")
                                                            : QStringLiteral("a user's 9-point font");
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(program, t.name, settings)))
                    << program << theme;
            }
        }
    }
    void drawsAsWithoutATheme()
    {
        QFETCH(QString, program);
        QFETCH(int, theme);
        if (!plain_.contains(program)) {
            const Grab plain = GrabWindow(program, {});
            QVERIFY2(plain.failure.isEmpty(), qPrintable(plain.failure));
            QCOMPARE(plain.themes, QString());
            plain_.insert(program, plain.image);
        }
        const Grab themed = GrabWindow(program, themes_[theme]);
        QVERIFY2(themed.failure.isEmpty(), qPrintable(themed.failure));
        // The theme was there to change what it could.
        QCOMPARE(themed.themes, themes_[theme].plugin);
        const QImage& expected = plain_[program];
        QCOMPARE(themed.image.size(), expected.size());
        QRect differs;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (themed.image.pixel(x, y) != expected.pixel(x, y))
                    differs |= QRect(x, y, 1, 1);
        QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("the window differs from the one without a theme in %1,%2 %3×%4")
                                                   .arg(differs.x()).arg(differs.y()).arg(differs.width()).arg(differs.height())));
    }

private:
    QList<Theme> themes_;
    QHash<QString, QImage> plain_;
};

QTEST_GUILESS_MAIN(CalculatorDesktopThemeTest)
#include "calculator_desktop_theme_test.moc"
