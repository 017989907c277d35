// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher program.
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/app/korvane_application.h"
#include "common/app/program_start.h"
#include "common/core/errors.h"
#include "menu/core/launcher_rules.h"
#include "menu/core/registration.h"
#include "menu/main.h"

namespace {

QtMessageHandler g_previousHandler = nullptr;

// A fault the web engine cannot get past (its resources or helper process missing, say) ends the
// program from inside Qt. The user is told why, in French, before it ends: never a launcher that
// vanishes without a word.
void ReportFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        static bool reporting = false;
        if (!reporting) {
            reporting = true;
            // One line: the engine's messages run over several.
            QString cause = message.simplified();
            if (cause.size() > 300)
                cause = cause.left(300) + QStringLiteral("…");
            korvane::Application().ShowException(korvane::Exception(
                QStringLiteral("Le lecteur Flash ne peut pas démarrer : %1").arg(cause).toStdString()));
        }
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Before the application exists: the launcher draws in software (the Flash control paints its
// view so, see the control), so its display connection needs no OpenGL. Without an OpenGL
// integration Qt loads no OpenGL driver at all: on a machine without a graphics driver that was
// the software renderer and its compiler, a good part of the start and tens of megabytes. A
// scene graph backend or OpenGL integration the user chose is kept.
void ChooseSoftwareDrawing()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE") &&
        !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (const auto status = korvane::AnswerBeforeStart(argc, argv, KORVANE_PROGRAM_SUMMARY))
        return *status;
    // Started anew by itself, for a player whose engine was lost: the stops counted so far.
    std::string earlierStops;
    if (const char* stops = std::getenv(menu::kPlayerStopsVariable)) {
        earlierStops = stops;
        ::unsetenv(menu::kPlayerStopsVariable);
    }
    menu::TfmMain::SetProgramStart(std::vector<std::string>(argv, argv + argc), std::move(earlierStops));
    // Before anything is set for the engine: the programs the menu starts get the user's own.
    menu::KeepUserEnvironment();
    ChooseSoftwareDrawing();
    // The Flash control's web engine is loaded at run time, after the application exists: it
    // needs contexts shared from the start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    korvane::Application().Initialize();
    korvane::Application().SetTitle(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    g_previousHandler = qInstallMessageHandler(ReportFatalMessage);
    menu::SetCursorHooks({[] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); },
                          [] { QGuiApplication::restoreOverrideCursor(); }});

    menu::TfmMain fmMain;
    if (fmMain.Terminated())
        return 0;
    fmMain.show();
    return app.exec();
}
