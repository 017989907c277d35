// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/window_wait.h"

#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <cfenv>
#include <exception>
#include <thread>

namespace calcframe {

void RunWhileWindowWaits(const std::function<void()>& work, const std::function<void()>& giveUp)
{
    QEventLoop loop;
    std::exception_ptr error;
    std::atomic<bool> finished = false;
    // A quit posted before the loop runs is handled as soon as it does.
    std::thread worker([&] {
        // The work runs in the default floating-point environment, not in whatever direction a
        // calculation left in force on the window's thread.
        std::fesetenv(FE_DFL_ENV);
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop may also end early when the program is told to quit; the work is waited for all
    // the same, once told to give up.
    loop.exec();
    if (!finished && giveUp)
        giveUp();
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

}  // namespace calcframe
