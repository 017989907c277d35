// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A Qt plugin loaded into a program started headless from the unpacked package: once the
// program's main window has been shown and its event loop runs, it prints the window's caption
// and whether the program icon loaded, then ends the program with exit code 0. A program that
// cannot start never prints.
#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QWidget>

#include <cstdio>

namespace {

class ShowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() && !reported_) {
            reported_ = true;
            // Queued: it runs in the program's event loop, which exit() then ends.
            QMetaObject::invokeMethod(
                qApp,
                [widget] {
                    std::printf("caption=%s\nicon=%s\n", widget->windowTitle().toUtf8().constData(),
                                QApplication::windowIcon().isNull() ? "missing" : "loaded");
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool reported_ = false;
};

}  // namespace

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        // Not a child of the application: its children go after the plugin's code is unloaded.
        // The application deletes what plugins create before that.
        auto* watcher = new ShowWatcher;
        qApp->installEventFilter(watcher);
        return watcher;
    }
};

#include "window_probe.moc"
