// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/window_wait.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

namespace calcframe {

void RunWhileWindowWaits(const std::function<void()>& work)
{
    QEventLoop loop;
    std::exception_ptr error;
    // A quit posted before the loop runs is handled as soon as it does.
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop may also end early when the program is told to quit; the work is waited for all
    // the same.
    loop.exec();
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

}  // namespace calcframe
