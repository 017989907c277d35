// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The print module: the default destination and its page as CUPS describes them, and the
// submission of a page to it (and, in drawings.cpp, the pictures drawn for the page). Only this
// library links libcups and the SVG library; the frame opens it the first time "Imprimer" is
// pressed.
//
// Every call has a connection of its own whose waits are bounded: a few seconds for each request
// (libcups would wait a minute), and for as long as the document keeps moving while it is sent. The
// same bound lets a cancelled print give up within a fraction of a second. A lookup of destinations,
// where libcups may open connections of its own that our bounds do not reach, runs on a thread of
// its own and is awaited no longer than a request.
#include <cups/cups.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "calcframe/core/print_outcome.h"
#include "calcframe/core/print_page.h"
#include "calcframe/print/drawings.h"
#include "calcframe/print/print_module.h"

namespace {

using calcframe::TPrintQueue;

std::string LastCupsError()
{
    const char* text = cupsLastErrorString();
    return text && *text ? std::string(text) : std::string("erreur inconnue");
}

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using Info = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

korvane::PrintMedium MediumOf(const cups_size_t& size)
{
    return {size.media, size.width, size.length, size.left, size.bottom, size.right, size.top};
}

int IntegerIn(ipp_t* collection, const char* path)
{
    ipp_attribute_t* attr = ippFindAttribute(collection, path, IPP_TAG_INTEGER);
    return attr ? ippGetInteger(attr, 0) : 0;
}

// What CUPS says about the destination, in the page function's terms.
korvane::PrintDestination Describe(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    korvane::PrintDestination facts;
    for (int i = 0; i < dest->num_options; ++i)
        facts.options.emplace_back(dest->options[i].name, dest->options[i].value ? dest->options[i].value : "");
    if (!info)
        return facts;
    if (ipp_attribute_t* media = cupsFindDestDefault(http, dest, info, CUPS_MEDIA))
        if (const char* name = ippGetString(media, 0, nullptr))
            facts.mediaDefault = name;
    if (ipp_attribute_t* col = cupsFindDestDefault(http, dest, info, "media-col");
        col && ippGetValueTag(col) == IPP_TAG_BEGIN_COLLECTION) {
        ipp_t* value = ippGetCollection(col, 0);
        korvane::PrintMedium medium;
        medium.width = IntegerIn(value, "media-size/x-dimension");
        medium.length = IntegerIn(value, "media-size/y-dimension");
        medium.left = IntegerIn(value, "media-left-margin");
        medium.bottom = IntegerIn(value, "media-bottom-margin");
        medium.right = IntegerIn(value, "media-right-margin");
        medium.top = IntegerIn(value, "media-top-margin");
        if (ipp_attribute_t* key = ippFindAttribute(value, "media-size-name", IPP_TAG_ZERO))
            if (const char* name = ippGetString(key, 0, nullptr))
                medium.name = name;
        if (medium.width > 0 && medium.length > 0)
            facts.mediaColDefault = medium;
    }
    const int count = cupsGetDestMediaCount(http, dest, info, 0);
    for (int i = 0; i < count; ++i) {
        cups_size_t size;
        if (cupsGetDestMediaByIndex(http, dest, info, i, 0, &size))
            facts.media.push_back(MediumOf(size));
    }
    if (ipp_attribute_t* orientation = cupsFindDestDefault(http, dest, info, CUPS_ORIENTATION);
        orientation && ippGetValueTag(orientation) == IPP_TAG_ENUM)
        facts.orientationDefault = ippGetInteger(orientation, 0);
    return facts;
}

using Clock = std::chrono::steady_clock;
using korvane::PrintFault;
using korvane::PrintFaultFacts;

// How often a wait looks whether it was cancelled or has run out of time.
constexpr double kTick = 0.2;

// The bounds of one connection's waits. libcups asks KeepWaiting each time a wait has lasted a tick,
// on whichever thread waits: a lookup runs on a thread of its own (see Bounded), which may still
// wait after the call that started it has returned.
class Watch {
public:
    explicit Watch(const std::atomic<bool>* cancelled) : cancelled_(cancelled) {}

    void Allow(double seconds)
    {
        deadline_ = (Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)))
                        .time_since_epoch()
                        .count();
    }
    bool Expired() const { return Clock::now().time_since_epoch().count() >= deadline_; }
    // Whether the caller gave the print up.
    bool Cancelled() const
    {
        const std::lock_guard lock(mutex_);
        return cancelled_ ? cancelled_->load() : cancelledWhenLeft_;
    }
    // Whether a wait must end now, with no answer.
    bool Stopped() const
    {
        const std::lock_guard lock(mutex_);
        return abandoned_ || (cancelled_ && cancelled_->load());
    }
    // A cancel no longer stops the waits: the document is on its way and may print.
    void IgnoreCancel()
    {
        const std::lock_guard lock(mutex_);
        cancelled_ = nullptr;
    }
    // The call returns without waiting for the connection: every wait on it ends at its next tick,
    // and the caller's flag, which may go with the caller, is not read again.
    void Abandon()
    {
        const std::lock_guard lock(mutex_);
        cancelledWhenLeft_ = cancelled_ && cancelled_->load();
        cancelled_ = nullptr;
        abandoned_ = true;
    }
    std::atomic<bool> timedOut = false;

private:
    mutable std::mutex mutex_;
    const std::atomic<bool>* cancelled_;
    bool abandoned_ = false;
    bool cancelledWhenLeft_ = false;
    std::atomic<Clock::rep> deadline_ = 0;
};

int KeepWaiting(http_t*, void* data)
{
    auto* watch = static_cast<Watch*>(data);
    if (watch->Stopped())
        return 0;
    if (watch->Expired()) {
        watch->timedOut = true;
        return 0;
    }
    return 1;
}

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

// A connection to the print service with the bounds of its waits. Shared: a call given up on a
// thread of its own keeps it until libcups returns there.
struct Link {
    explicit Link(const std::atomic<bool>* cancelled) : watch(cancelled) {}
    Watch watch;
    Http http;  // closed before the watch its waits ask goes
};
using LinkPtr = std::shared_ptr<Link>;

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

std::string Server()
{
    const char* server = cupsServer();
    return server ? server : "";
}

// Why a connection could not be made, in the user's words.
std::string ConnectFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ECONNREFUSED:
    case EHOSTDOWN:
        return "aucun service n'y répond";
    case EACCES:
    case EPERM:
        return "l'accès en est refusé";
    case ENETUNREACH:
    case EHOSTUNREACH:
        return "le réseau ne permet pas de l'atteindre";
    case 0:
        return "adresse introuvable";
    default:
        return std::strerror(error);
    }
}

// The error of a call that failed: given up, not answered, or what the service said.
struct Failure {
    bool cancelled = false;
    PrintFaultFacts facts;
};

// A connection to the print service whose waits follow its watch; nothing and the failure when
// there is none.
LinkPtr Connect(const std::atomic<bool>* cancelled, Failure& failure)
{
    auto link = std::make_shared<Link>(cancelled);
    link->watch.Allow(korvane::kPrintRequestTimeout);
    int cancel = 0;
    link->http.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr));
    http_t* http = link->http.get();
    const int error = !http ? 0
                      : httpReconnect2(http, int(korvane::kPrintRequestTimeout * 1000), &cancel) == 0 ? -1
                                                                                                     : httpError(http);
    if (error != -1) {
        failure.facts.server = Server();
        if (error == ETIMEDOUT) {
            failure.facts.fault = PrintFault::NoAnswer;
        } else {
            failure.facts.fault = PrintFault::Unreachable;
            failure.facts.detail = ConnectFailure(error);
        }
        return nullptr;
    }
    httpSetTimeout(http, kTick, &KeepWaiting, &link->watch);
    return link;
}

// Runs call(http) (a few libcups calls, their result a value) on a thread of its own and waits for
// it until the link's deadline or a cancel; nothing then, and the thread is left to end with the
// link it holds. libcups bounds its waits on our connection only: when a lookup there fails,
// libcups 2.4.10 (not 2.4.2) looks again on a connection of its own, with a minute for each request
// (the service that never answered then holds the program for a minute more). error gets
// libcups' last error of that thread.
template <class Call>
auto Bounded(const LinkPtr& link, Call call, std::string& error) -> std::optional<decltype(call(nullptr))>
{
    using Result = decltype(call(nullptr));
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
        std::string error;
    };
    auto outcome = std::make_shared<Outcome>();
    auto run = [outcome, held = link, call = std::move(call)]() mutable {
        Result result = call(held->http.get());
        std::string text = LastCupsError();
        // A call given up closes the connection here, as soon as libcups lets it go.
        held.reset();
        const std::lock_guard lock(outcome->mutex);
        outcome->result.emplace(std::move(result));
        outcome->error = std::move(text);
        outcome->done.notify_all();
    };
    try {
        std::thread(run).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the call runs here, bounded as libcups bounds it.
        run();
    }
    std::unique_lock lock(outcome->mutex);
    while (!outcome->result) {
        if (link->watch.Cancelled() || link->watch.Expired()) {
            link->watch.timedOut = !link->watch.Cancelled();
            link->watch.Abandon();
            return std::nullopt;
        }
        outcome->done.wait_for(lock, std::chrono::duration<double>(kTick));
    }
    error = std::move(outcome->error);
    return std::move(outcome->result);
}

// The destination name and instance (the default one for a null name), as lp finds it, on link;
// nothing when there is none or the search was given up (GaveUp tells which). error gets
// libcups' reason.
Dest LookUp(const LinkPtr& link, const char* name, const char* instance, std::string& error)
{
    link->watch.Allow(korvane::kPrintRequestTimeout);
    const std::optional<std::string> ownName = name ? std::optional<std::string>(name) : std::nullopt;
    const std::optional<std::string> ownInstance = instance ? std::optional<std::string>(instance) : std::nullopt;
    auto dest = Bounded(
        link,
        [ownName, ownInstance](http_t* http) {
            return Dest(cupsGetNamedDest(http, ownName ? ownName->c_str() : nullptr,
                                         ownInstance ? ownInstance->c_str() : nullptr));
        },
        error);
    return dest ? std::move(*dest) : nullptr;
}

// A call on the connection failed: tells why, unless it was a refusal whose words the caller has.
bool GaveUp(const Watch& watch, Failure& failure)
{
    if (watch.Cancelled()) {
        failure.cancelled = true;
        return true;
    }
    if (watch.timedOut) {
        failure.facts.fault = PrintFault::NoAnswer;
        failure.facts.server = Server();
        return true;
    }
    return false;
}

bool Fail(const Failure& failure, std::string& error)
{
    error = failure.cancelled ? std::string() : korvane::PrintFaultText(failure.facts);
    return false;
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    return file ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string();
}

// Why lp would find no default destination: the one the user chose is missing, or there is none.
void NoDestination(const LinkPtr& link, Failure& failure)
{
    std::string user;
    // Root reads the system's lpoptions only, as lp does.
    if (getuid() != 0)
        if (const char* home = std::getenv("HOME"))
            user = FileText(std::string(home) + "/.cups/lpoptions");
    const char* root = std::getenv("CUPS_SERVERROOT");
    const std::string system = FileText(std::string(root && *root ? root : "/etc/cups") + "/lpoptions");
    if (const auto chosen = korvane::ChoosePrinter(std::getenv("LPDEST"), std::getenv("PRINTER"), user, system)) {
        failure.facts.fault = PrintFault::ChosenMissing;
        failure.facts.printer = chosen->name;
        failure.facts.by = chosen->by;
        return;
    }
    link->watch.Allow(korvane::kPrintRequestTimeout);
    std::string ignored;
    const auto count = Bounded(
        link,
        [](http_t* http) {
            cups_dest_t* dests = nullptr;
            const int count = cupsGetDests2(http, &dests);
            cupsFreeDests(count, dests);
            return count;
        },
        ignored);
    if (GaveUp(link->watch, failure))
        return;
    failure.facts.fault = count.value_or(0) == 0 ? PrintFault::NoPrinter : PrintFault::NoDefault;
}

// The queue's own words on its state, asked only when it does not take jobs.
std::string StateMessage(Link& link, cups_dest_t* dest)
{
    const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (!uri)
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    link.watch.Allow(korvane::kPrintRequestTimeout);
    const Ipp response(cupsDoRequest(link.http.get(), request, "/"));
    ipp_attribute_t* attr =
        response ? ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT) : nullptr;
    const char* text = attr ? ippGetString(attr, 0, nullptr) : nullptr;
    return korvane::QueueReason(text ? text : "");
}

bool DefaultQueue(TPrintQueue& queue, const std::atomic<bool>* cancelled, std::string& error)
{
    Failure failure;
    const LinkPtr link = Connect(cancelled, failure);
    if (!link)
        return Fail(failure, error);
    http_t* http = link->http.get();
    // The destination lp would use: LPDEST, PRINTER, the user's lpoptions default, then the
    // server's, an instance and its options included. Only that one is looked up.
    std::string ignored;
    const Dest dest = LookUp(link, nullptr, nullptr, ignored);
    if (!dest) {
        if (!GaveUp(link->watch, failure))
            NoDestination(link, failure);
        return Fail(failure, error);
    }
    queue = TPrintQueue();
    queue.name = dest->name;
    queue.instance = dest->instance ? dest->instance : "";
    for (int i = 0; i < dest->num_options; ++i)
        queue.options.emplace_back(dest->options[i].name, dest->options[i].value ? dest->options[i].value : "");
    if (const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options))
        queue.acceptingJobs = std::strcmp(accepting, "false") != 0;
    if (const char* state = cupsGetOption("printer-state", dest->num_options, dest->options))
        queue.stopped = std::atoi(state) == IPP_PSTATE_STOPPED;
    if (!queue.acceptingJobs || queue.stopped)
        queue.reason = StateMessage(*link, dest.get());
    link->watch.Allow(korvane::kPrintRequestTimeout);
    const Info info(cupsCopyDestInfo(http, dest.get()));
    if (GaveUp(link->watch, failure))
        return Fail(failure, error);
    queue.page = korvane::PageForDestination(Describe(http, dest.get(), info.get()));
    return true;
}

// Whether the service holds the job's whole document: the job is alive or done, and has it.
bool Received(Link& link, int job)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"job-state", "number-of-documents", "job-k-octets"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
    link.watch.Allow(korvane::kPrintRequestTimeout);
    const Ipp response(cupsDoRequest(link.http.get(), request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return false;
    ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    const int value = state ? ippGetInteger(state, 0) : 0;
    if (value != IPP_JSTATE_PENDING && value != IPP_JSTATE_HELD && value != IPP_JSTATE_PROCESSING &&
        value != IPP_JSTATE_STOPPED && value != IPP_JSTATE_COMPLETED)
        return false;
    if (ipp_attribute_t* documents = ippFindAttribute(response.get(), "number-of-documents", IPP_TAG_INTEGER))
        return ippGetInteger(documents, 0) >= 1;
    ipp_attribute_t* size = ippFindAttribute(response.get(), "job-k-octets", IPP_TAG_INTEGER);
    return size && ippGetInteger(size, 0) > 0;
}

// Cancels a job the service holds without its document, on a connection of its own. Cancelling
// is not itself cancelled, only bounded.
void CancelJob(cups_dest_t* dest, int job)
{
    Failure ignored;
    if (const LinkPtr link = Connect(nullptr, ignored)) {
        link->watch.Allow(korvane::kPrintRequestTimeout);
        cupsCancelDestJob(link->http.get(), dest, job);
    }
}

// The path of the queue's address uri ("/printers/bureau"), where its jobs go.
std::string QueueResource(const char* uri, const char* name)
{
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user, sizeof user, host, sizeof host, &port,
                        resource, sizeof resource) >= HTTP_URI_STATUS_OK)
        return resource;
    return std::string("/printers/") + name;
}

// The page goes as one Print-Job request, the document with its attributes: the service makes the
// job only once it holds the whole document. A document that stops on its way, or a print given up
// while it is sent, leaves no job to cancel, so the user is told at the request's bound even when
// the service no longer answers anything, and quitting leaves nothing in the queue.
bool Submit(const TPrintQueue& queue, const std::string& pdfPath, const std::string& title,
            const std::atomic<bool>* cancelled, std::string& error)
{
    Failure failure;
    failure.facts.printer = queue.name;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(pdfPath.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) {
        error = "Le document à imprimer n'a pas pu être préparé";
        return false;
    }
    const long length = std::ftell(file.get());
    std::rewind(file.get());
    if (length <= 0) {
        error = "Le document à imprimer n'a pas pu être préparé";
        return false;
    }
    const LinkPtr link = Connect(cancelled, failure);
    if (!link)
        return Fail(failure, error);
    Watch& watch = link->watch;
    http_t* http = link->http.get();
    const auto refused = [&](PrintFault fault, std::string detail) {
        if (!GaveUp(watch, failure)) {
            failure.facts.fault = fault;
            failure.facts.detail = std::move(detail);
        }
        return Fail(failure, error);
    };
    std::string lookupError;
    const Dest dest =
        LookUp(link, queue.name.c_str(), queue.instance.empty() ? nullptr : queue.instance.c_str(), lookupError);
    if (!dest)
        return refused(PrintFault::Refused, lookupError);
    const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (!uri)
        return refused(PrintFault::Refused, LastCupsError());
    const std::string resource = QueueResource(uri, dest->name);

    // The options the page was laid out with, as lp sends a destination's options with a job.
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : queue.options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    const Ipp request(ippNewRequest(IPP_OP_PRINT_JOB));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, title.c_str());
    // Encoded with the operation's options, which would otherwise say "application/octet-stream".
    count = cupsAddOption("document-format", CUPS_FORMAT_PDF, count, &options);
    for (const ipp_tag_t group : {IPP_TAG_OPERATION, IPP_TAG_JOB})
        cupsEncodeOptions2(request.get(), count, options, group);
    cupsFreeOptions(count, options);

    // The request's length is its attributes' and the document's.
    const std::size_t requestLength = ippLength(request.get()) + std::size_t(length);
    watch.Allow(korvane::kPrintRequestTimeout);
    if (cupsSendRequest(http, request.get(), resource.c_str(), requestLength) != HTTP_STATUS_CONTINUE)
        return refused(PrintFault::Refused, LastCupsError());
    char buffer[65536];
    std::size_t read = 0;
    bool written = true;
    while (written && (read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        // Sending may take long on a slow link: only a document that stops moving is given up.
        watch.Allow(korvane::kPrintDocumentTimeout);
        written = cupsWriteRequestData(http, buffer, read) == HTTP_STATUS_CONTINUE && !watch.Cancelled();
    }
    if (!written || std::ferror(file.get()))
        return refused(PrintFault::NotReceived, LastCupsError());
    // Given up while the answer is awaited, the job prints if the service had the whole document.
    watch.Allow(korvane::kPrintRequestTimeout);
    const Ipp response(cupsGetResponse(http, resource.c_str()));
    if (GaveUp(watch, failure))
        return Fail(failure, error);
    ipp_attribute_t* id = response ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = id ? ippGetInteger(id, 0) : 0;
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING || job == 0)
        return refused(PrintFault::Refused, LastCupsError());
    // The service made the job: a cancel from now on lets it print.
    watch.IgnoreCancel();
    // libcups may report success for an answer that never came: only the job itself tells.
    if (!Received(*link, job)) {
        // The scheduler answered, and has no document for the job (it drops such a job later).
        failure.facts.fault = watch.timedOut ? PrintFault::NoAnswer : PrintFault::NotReceived;
        failure.facts.server = Server();
        CancelJob(dest.get(), job);
        return Fail(failure, error);
    }
    return true;
}

constexpr calcframe::TPrintModule kModule{calcframe::kPrintModuleVersion, sizeof(TPrintQueue), &DefaultQueue,
                                          &Submit, &calcframe::DrawDrawing};

}  // namespace

extern "C" __attribute__((visibility("default"))) const calcframe::TPrintModule* korvane_print_module()
{
    return &kModule;
}
