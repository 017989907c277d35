// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The print system as the calculators use it: the default destination with its own page and the
// user's options for it, and the submission of a finished document to that same destination.
// Submitting reports a refusal, so that the window never says a page is on its way when the queue
// did not take it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calcframe/core/print_page.h"
#include "calcframe/pictures.h"

namespace calcframe {

struct TPrintQueue {
    std::string name;
    std::string instance;  // the user's instance of the queue ("brouillon" in bureau/brouillon), or empty
    bool acceptingJobs = true;
    bool stopped = false;
    // Why the queue is stopped or rejects jobs, in its own words; empty when it gives no reason.
    std::string reason;
    // The page the destination prints on by default, with its printable area.
    korvane::PrintPage page;
    // The destination's options, the user's over the queue's: the job carries them.
    std::vector<std::pair<std::string, std::string>> options;
};

// Set from another thread to make a print give up.
using TPrintCancel = std::atomic<bool>;

// Thrown by a backend that gave up because it was cancelled.
struct EPrintCancelled {};

// Both calls run on a thread of their own and may take seconds; each returns soon after cancelled
// becomes true, with EPrintCancelled.
class TPrintBackend {
public:
    virtual ~TPrintBackend() = default;
    // The default destination, as lp would choose it; korvane::EPrinter with the cause when there
    // is none.
    virtual TPrintQueue DefaultQueue(const TPrintCancel& cancelled) = 0;
    // Hands a PDF file to the destination with its options and returns once the print system holds
    // the whole document; korvane::EPrinter with the cause when it does not (a job it created is
    // cancelled then).
    virtual void Submit(const TPrintQueue& queue, const std::string& pdfPath, const std::string& title,
                        const TPrintCancel& cancelled) = 0;
    // What draws the pictures' drawings on the page, asked on the window's thread once DefaultQueue
    // has returned; none by default, and the pictures are then printed as their pixels.
    virtual TDrawingRenderer DrawingRenderer() { return nullptr; }
};

// The print module file, a library that is opened only the first time something is printed, so
// that the print system's libraries cost nothing to a program that never prints. Its name, in the
// programs' folder.
inline constexpr const char* kPrintModuleFile = "korvane_print.so";

// The print service (CUPS) through the module at modulePath, which also draws the pictures'
// drawings (the SVG library is loaded with it). Nothing is loaded until the first call; a module
// that is missing or is not one gives korvane::EPrinter.
std::unique_ptr<TPrintBackend> MakePrintModuleBackend(std::string modulePath);

// The print service through the module beside the program.
std::unique_ptr<TPrintBackend> MakeSystemPrintBackend();

}  // namespace calcframe
