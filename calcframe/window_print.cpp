// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/window_print.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cfenv>
#include <cmath>

#include "calcframe/core/print_outcome.h"
#include "calcframe/core/printfit.h"
#include "calcframe/widgets.h"
#include "calcframe/window_wait.h"
#include "common/core/errors.h"

namespace calcframe {

namespace {

const char* const kNotPrepared = "Le document à imprimer n'a pas pu être préparé";

// How long a print may take before the box that says so shows, in milliseconds: a print that
// the service takes at once flashes nothing.
constexpr int kShowWaitAfter = 400;

}  // namespace

std::optional<QPageLayout> QueuePageLayout(const korvane::PrintPage& page)
{
    const QPageSize size(QSizeF(page.medium.width / 100.0, page.medium.length / 100.0), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    // Page layouts keep whole points: each margin is rounded up, so that nothing is drawn outside
    // the printable area.
    const auto points = [](int hundredths) { return std::ceil(hundredths * 72.0 / 2540.0 - 1e-9); };
    const QMarginsF margins(points(page.left), points(page.top), points(page.right), points(page.bottom));
    const bool across = page.width > page.height;
    QPageLayout layout(size, across ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
    layout.setMode(QPageLayout::StandardMode);
    if (!layout.setMargins(margins) || layout.paintRect().isEmpty())
        return std::nullopt;
    return layout;
}

QRect WritePage(QWidget& window, const TPrintQueue& queue, const QString& pdfPath, const QString& title,
                TDrawingRenderer drawings)
{
    const std::optional<QPageLayout> layout =
        queue.page.HasPrintableArea() ? QueuePageLayout(queue.page) : std::nullopt;
    if (!layout)
        throw korvane::EPrinter("L'imprimante « " + queue.name + " » n'a pas de zone imprimable sur son papier");
    QPdfWriter writer(pdfPath);
    writer.setResolution(kPageResolution);
    writer.setTitle(title);
    writer.setCreator(title);
    if (!writer.setPageLayout(*layout))
        throw korvane::EPrinter(kNotPrepared);
    QPainter painter;
    if (!painter.begin(&writer))
        throw korvane::EPrinter(kNotPrepared);
    // The painter's origin is the top-left corner of the printable area. The window draws itself
    // scaled onto the page: every shape, frame and letter as the window has it, at the
    // printer's resolution, and the text stays text.
    const korvane::PrintSize size =
        korvane::PrintToFitSize(window.width(), window.height(), writer.width(), writer.height());
    painter.scale(double(size.width) / window.width(), double(size.height) / window.height());
    const TPaperDrawings lent(window, drawings);
    window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (!painter.end())
        throw korvane::EPrinter(kNotPrepared);
    return QRect(0, 0, int(size.width), int(size.height))
        .translated(writer.pageLayout().paintRectPixels(writer.resolution()).topLeft());
}

TWindowPrint::Outcome TWindowPrint::Run(const QString& title)
{
    cancelled_ = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QProgressDialog box(QStringLiteral("Impression en cours…"), QStringLiteral("Annuler"), 0, 0, &window_);
    box.setObjectName(QStringLiteral("PrintProgress"));
    box.setWindowTitle(title);
    box.setWindowModality(Qt::NonModal);
    // The program ends with its window, not with the box.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.setAutoClose(false);
    box.setAutoReset(false);
    // Its clock starts with a first value; without one it would wait its default four seconds.
    box.setValue(0);
    box.setMinimumDuration(kShowWaitAfter);
    QObject::connect(&box, &QProgressDialog::canceled, [this] { Cancel(); });
    // The program is quitting: nothing more is done for a window that is gone.
    const auto giveUp = [this] { Cancel(); };

    TPrintQueue queue;
    try {
        queue = WhileWindowWaits([this] { return backend_.DefaultQueue(cancelled_); }, giveUp);
    } catch (const EPrintCancelled&) {
        return Outcome::Cancelled;
    }
    if (cancelled_)
        return Outcome::Cancelled;
    korvane::PrintFaultFacts facts;
    facts.printer = queue.name;
    facts.detail = queue.reason;
    if (!queue.acceptingJobs) {
        facts.fault = korvane::PrintFault::Rejecting;
        throw korvane::EPrinter(korvane::PrintFaultText(facts));
    }
    if (queue.stopped) {
        facts.fault = korvane::PrintFault::Stopped;
        throw korvane::EPrinter(korvane::PrintFaultText(facts));
    }
    if (queue.page.guessed)
        qWarning("The printer \"%s\" tells no page size: printing on A4", queue.name.c_str());

    // The page is drawn into a PDF file in the queue's own page layout, then handed to it.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw korvane::EPrinter(kNotPrepared);
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    {
        // The calculations own the floating-point environment (a direction a calculation left in
        // force, the fault flags): whatever drawing the page does to it is undone.
        std::fenv_t environment;
        std::fegetenv(&environment);
        const auto restore = qScopeGuard([&environment] { std::fesetenv(&environment); });
        placed_ = WritePage(window_, queue, pdf, title, backend_.DrawingRenderer());
    }
    if (cancelled_)
        return Outcome::Cancelled;
    const std::string path = QFile::encodeName(pdf).toStdString();
    const std::string name = title.toStdString();
    try {
        WhileWindowWaits([&] { backend_.Submit(queue, path, name, cancelled_); }, giveUp);
    } catch (const EPrintCancelled&) {
        return Outcome::Cancelled;
    }
    return Outcome::Started;
}

}  // namespace calcframe
