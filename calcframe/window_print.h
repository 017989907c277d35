// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// "Imprimer" from the window's side: the page, which is the window drawn for paper, and its way to
// the default print queue, with the print system asked away from the window's thread, the wait
// shown, and a way out.
#pragma once

#include <QPageLayout>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

#include "calcframe/print_queue.h"

namespace calcframe {

// Pixels per inch of the page's coordinates; the drawing itself is vectors and text.
inline constexpr int kPageResolution = 1200;

// The page as the queue lays it out by default: its medium, its orientation, and margins that
// leave exactly its printable area on each side of the content as it is turned; nothing when the
// margins leave no room to draw.
std::optional<QPageLayout> QueuePageLayout(const korvane::PrintPage& page);

// Writes the one-page PDF file of window on the queue's page: the window as it draws itself
// (shapes, bevels, text in its own face, the pictures from their drawings by drawings, or from
// their pixels when there is none), from the top-left corner of the printable area at the largest
// size that keeps its proportions. Returns where the window lies, in page pixels from the page's
// top-left corner; korvane::EPrinter when the queue has no printable area or the file cannot be
// written.
QRect WritePage(QWidget& window, const TPrintQueue& queue, const QString& pdfPath, const QString& title,
                TDrawingRenderer drawings);

// One print of a window to the default queue.
class TWindowPrint {
public:
    enum class Outcome {
        Started,    // the print system holds the whole document
        Cancelled,  // given up by the user or because the window closed; nothing was printed
    };

    TWindowPrint(QWidget& window, TPrintBackend& backend) : window_(window), backend_(backend) {}

    // Asks the queue, draws the page and submits it. Meanwhile the window's events go on, the wait
    // cursor and a small box with "Annuler" show that it prints. korvane::EPrinter with the cause
    // when the page does not reach the queue.
    Outcome Run(const QString& title);

    // From the window's thread while Run runs: the print is given up, a job already made is
    // cancelled unless the print system holds its whole document, and Run returns soon.
    void Cancel() { cancelled_ = true; }

    // Where the window lies on the page printed, in page pixels.
    QRect Placed() const { return placed_; }

private:
    QWidget& window_;
    TPrintBackend& backend_;
    TPrintCancel cancelled_ = false;
    QRect placed_;
};

}  // namespace calcframe
