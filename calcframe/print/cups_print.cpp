// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The print module: the default destination and its page as CUPS describes them, and the
// submission of a page to it. Only this library links libcups; the frame opens it the first time
// "Imprimer" is pressed.
#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "calcframe/core/print_page.h"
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
korvane::PrintDestination Describe(cups_dest_t* dest, cups_dinfo_t* info)
{
    korvane::PrintDestination facts;
    for (int i = 0; i < dest->num_options; ++i)
        facts.options.emplace_back(dest->options[i].name, dest->options[i].value ? dest->options[i].value : "");
    if (!info)
        return facts;
    if (ipp_attribute_t* media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA))
        if (const char* name = ippGetString(media, 0, nullptr))
            facts.mediaDefault = name;
    if (ipp_attribute_t* col = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-col");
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
    const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, 0);
    for (int i = 0; i < count; ++i) {
        cups_size_t size;
        if (cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, 0, &size))
            facts.media.push_back(MediumOf(size));
    }
    if (ipp_attribute_t* orientation = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_ORIENTATION);
        orientation && ippGetValueTag(orientation) == IPP_TAG_ENUM)
        facts.orientationDefault = ippGetInteger(orientation, 0);
    return facts;
}

bool DefaultQueue(TPrintQueue& queue, std::string& error)
{
    // The destination lp would use: LPDEST, PRINTER, the user's lpoptions default, then the
    // server's, an instance and its options included. Only that one is looked up.
    const Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest) {
        error = "Aucune imprimante par défaut n'est actuellement sélectionnée";
        return false;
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
    const Info info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    queue.page = korvane::PageForDestination(Describe(dest.get(), info.get()));
    return true;
}

bool Submit(const TPrintQueue& queue, const std::string& pdf_path, const std::string& title, std::string& error)
{
    const std::string refused = "L'imprimante « " + queue.name + " » a refusé l'impression : ";
    const Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.name.c_str(),
                                     queue.instance.empty() ? nullptr : queue.instance.c_str()));
    if (!dest) {
        error = refused + LastCupsError();
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(pdf_path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "Le document à imprimer n'a pas pu être préparé";
        return false;
    }
    // The options the page was laid out with, as lp sends a destination's options with a job.
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : queue.options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    const Info info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    int job = 0;
    const ipp_status_t created =
        cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &job, title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (created > IPP_STATUS_OK_CONFLICTING || job == 0) {
        error = refused + LastCupsError();
        return false;
    }
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), job, title.c_str(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE) {
        error = refused + LastCupsError();
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), job);
        return false;
    }
    char buffer[65536];
    std::size_t read = 0;
    bool written = true;
    while (written && (read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, read) == HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());
    if (!written || std::ferror(file.get()) || finished > IPP_STATUS_OK_CONFLICTING) {
        error = refused + LastCupsError();
        return false;
    }
    return true;
}

constexpr calcframe::TPrintModule kModule{calcframe::kPrintModuleVersion, sizeof(TPrintQueue), &DefaultQueue,
                                          &Submit};

}  // namespace

extern "C" __attribute__((visibility("default"))) const calcframe::TPrintModule* korvane_print_module()
{
    return &kModule;
}
