// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher's yardstick in launcher_bench: the web engine's own floor, a plain web view of the
// menu's size showing a page of two colours whose one script line says it ran. It runs the engine
// the way the launcher does where that is not a choice of the player: the view painted in
// software and no OpenGL driver loaded (a machine without a graphics driver has none worth
// loading), the engine's processes laid out as the launcher lays them out, with the sandbox for an
// ordinary user and without it as root. The launcher's figures can then be read against it in the
// same run, on a machine whose speed drifts. Its page paints the two points launcher_bench looks
// for in the menu's first frame, and its script writes the line the launcher writes for the
// movie's first command.
//   engine_floor
#include <QApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

#include <cstdio>

#include "menu/core/menu_look.h"

namespace {

class Page : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        std::fflush(stderr);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    // Painted in software, and so with no OpenGL driver loaded, as the launcher does it.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-zygote");
    } else {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-unsandboxed-zygote");
    }
    QApplication app(argc, argv);
    QWebEngineView view;
    view.setFixedSize(menu::look::kStageWidth, menu::look::kStageHeight);
    Page page(&view);
    view.setPage(&page);
    // The menu's background and, across the rule under its heading, the rule's colour.
    const auto css = [](const menu::look::Colour& c) {
        return QStringLiteral("#%1").arg(c.Rgb(), 6, 16, QLatin1Char('0')).toUpper();
    };
    page.setHtml(QStringLiteral(
        "<!DOCTYPE html><html><body style=\"margin:0;background:%1\">"
        "<div style=\"position:absolute;left:0;top:%2px;width:%3px;height:16px;background:%4\"></div>"
        "<script>console.log(\"FSCommand: the page ran\");</script></body></html>")
                     .arg(css(menu::look::kBackground))
                     .arg(menu::look::kRule.y + menu::look::kRule.height / 2 - 8)
                     .arg(menu::look::kStageWidth)
                     .arg(css(menu::look::kRuleColour)));
    // Centred on the screen, where the launcher puts its menu.
    QRect frame(QPoint(), view.size());
    frame.moveCenter(view.screen()->geometry().center());
    view.move(frame.topLeft());
    view.show();
    return app.exec();
}
