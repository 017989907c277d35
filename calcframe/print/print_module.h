// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the print module offers the frame that opens it. The module and the programs are built
// together by one compiler, so C++ types may cross; errors may not: each call says whether it
// worked and, when not, the message for the user.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "calcframe/print_queue.h"

namespace calcframe {

struct TPrintModule {
    // kPrintModuleVersion of the module's build; a module of another build is not used.
    int version;
    // sizeof(TPrintQueue) in the module's build, a second guard against a stale module.
    std::size_t queueSize;
    // Each call gives the service a few seconds per request and gives up as soon as *cancelled
    // becomes true (set from another thread); *cancelled is then reported as an empty error.
    //
    // Fills queue with the default destination; false with the message in error otherwise.
    bool (*defaultQueue)(TPrintQueue& queue, const std::atomic<bool>* cancelled, std::string& error);
    // Sends the PDF file to queue's destination and instance with queue's options; true only once
    // the service says it holds the whole document. The service makes the job only then: a print
    // that fails or is cancelled while its document is sent leaves none, and a job the service
    // made and then says it lacks the document of is cancelled.
    bool (*submit)(const TPrintQueue& queue, const std::string& pdfPath, const std::string& title,
                   const std::atomic<bool>* cancelled, std::string& error);
    // Draws a picture's SVG drawing on the page being drawn, on the window's thread. The module
    // holds the SVG library, so that it is loaded only by a program that prints.
    TDrawingRenderer drawDrawing;
};

// Changes whenever TPrintModule or TPrintQueue changes.
inline constexpr int kPrintModuleVersion = 3;

}  // namespace calcframe

// The module's one exported symbol.
extern "C" const calcframe::TPrintModule* korvane_print_module();
inline constexpr const char* kPrintModuleEntry = "korvane_print_module";
