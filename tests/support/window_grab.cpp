// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A Qt plugin loaded into a program a test starts (QT_QPA_GENERIC_PLUGINS=windowgrab): once the
// program's first window has been shown and its event loop has run what was queued before (a
// platform theme applies its settings then), it saves the window's pixels as a PNG file at
// KORVANE_GRAB_FILE, prints on a line the platform theme plugins the program loaded
// ("themes=libqt6ct.so", empty for none) and ends the program with exit code 0.
#include <link.h>

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cstdio>

namespace {

// The file names of the platform theme plugins loaded into the program.
QStringList LoadedThemes()
{
    QStringList themes;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const QString path = QString::fromLocal8Bit(info->dlpi_name);
            if (path.contains(QLatin1String("/platformthemes/")))
                static_cast<QStringList*>(data)->append(QFileInfo(path).fileName());
            return 0;
        },
        &themes);
    return themes;
}

class GrabOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() && !grabbed_) {
            grabbed_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [widget] {
                    const bool saved = widget->grab().toImage().save(qEnvironmentVariable("KORVANE_GRAB_FILE"), "PNG");
                    std::printf("themes=%s\n", qPrintable(LoadedThemes().join(QLatin1Char(','))));
                    std::fflush(stdout);
                    QCoreApplication::exit(saved ? 0 : 3);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool grabbed_ = false;
};

}  // namespace

class WindowGrabPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_grab.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        auto* watcher = new GrabOnShow;
        qApp->installEventFilter(watcher);
        return watcher;
    }
};

#include "window_grab.moc"
