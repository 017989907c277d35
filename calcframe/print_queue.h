// The print system as the calculators use it: the default queue with its own page settings, and
// the submission of a finished document to it. Submitting reports a refusal, so that the window
// never says a page is on its way when the queue did not take it.
#pragma once

#include <memory>
#include <string>

namespace calcframe {

struct TPrintQueue {
    std::string name;
    bool acceptingJobs = true;
    bool stopped = false;
    // The queue's default medium, in millimetres, as fed (portrait), and its printable area's
    // margins on that medium.
    double widthMm = 210;
    double lengthMm = 297;
    double leftMm = 0;
    double topMm = 0;
    double rightMm = 0;
    double bottomMm = 0;
    // The queue's default orientation.
    bool landscape = false;
};

class TPrintBackend {
public:
    virtual ~TPrintBackend() = default;
    // The default queue; korvane::EPrinter when there is none.
    virtual TPrintQueue DefaultQueue() = 0;
    // Hands a PDF file to the queue; korvane::EPrinter when the print system refuses it.
    virtual void Submit(const TPrintQueue& queue, const std::string& pdf_path, const std::string& title) = 0;
};

// The system's print service (CUPS).
std::unique_ptr<TPrintBackend> MakeSystemPrintBackend();

}  // namespace calcframe
