// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Work that may take seconds (a print server asked over the network) done away from the window's
// thread, while the window goes on painting and handling its events; the caller waits for the
// result as if the call had been made in place, and gets its error the same way.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>

namespace calcframe {

// Runs work on a thread of its own and handles the window's events until it has finished;
// rethrows here whatever work threw. When the program is told to quit meanwhile, the events stop
// being handled: giveUp (if any) is called, so that work ends soon, and work is waited for.
void RunWhileWindowWaits(const std::function<void()>& work, const std::function<void()>& giveUp = {});

template <class Work>
auto WhileWindowWaits(Work work, const std::function<void()>& giveUp = {}) -> std::invoke_result_t<Work>
{
    using Result = std::invoke_result_t<Work>;
    if constexpr (std::is_void_v<Result>) {
        RunWhileWindowWaits(work, giveUp);
    } else {
        std::optional<Result> result;
        RunWhileWindowWaits([&] { result.emplace(work()); }, giveUp);
        return std::move(*result);
    }
}

}  // namespace calcframe
