// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calcframe/print_queue.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "calcframe/print/print_module.h"
#include "common/core/errors.h"

namespace calcframe {

namespace {

class ModulePrintBackend : public TPrintBackend {
public:
    explicit ModulePrintBackend(std::string path) : path_(std::move(path)) {}

    TPrintQueue DefaultQueue(const TPrintCancel& cancelled) override
    {
        TPrintQueue queue;
        std::string error;
        if (!Module().defaultQueue(queue, &cancelled, error))
            Fail(cancelled, error);
        return queue;
    }

    void Submit(const TPrintQueue& queue, const std::string& pdfPath, const std::string& title,
                const TPrintCancel& cancelled) override
    {
        std::string error;
        if (!Module().submit(queue, pdfPath, title, &cancelled, error))
            Fail(cancelled, error);
    }

    TDrawingRenderer DrawingRenderer() override { return Module().drawDrawing; }

private:
    [[noreturn]] static void Fail(const TPrintCancel& cancelled, const std::string& error)
    {
        if (cancelled && error.empty())
            throw EPrintCancelled();
        throw korvane::EPrinter(error);
    }

    // Opened on first use and kept for the rest of the program: the print system's libraries
    // keep threads and handlers of their own, which must not be unloaded under them.
    const TPrintModule& Module()
    {
        if (module_)
            return *module_;
        const std::string unusable = "Le module d'impression « " + path_ + " » est inutilisable : ";
        void* handle = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw korvane::EPrinter(unusable + dlerror());
        using Entry = const TPrintModule* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, kPrintModuleEntry));
        const TPrintModule* module = entry ? entry() : nullptr;
        if (!module || module->version != kPrintModuleVersion || module->queueSize != sizeof(TPrintQueue) ||
            !module->defaultQueue || !module->submit || !module->drawDrawing) {
            dlclose(handle);
            throw korvane::EPrinter(unusable + "ce n'est pas celui de ce programme");
        }
        module_ = module;
        return *module_;
    }

    const std::string path_;
    const TPrintModule* module_ = nullptr;
};

}  // namespace

std::unique_ptr<TPrintBackend> MakePrintModuleBackend(std::string modulePath)
{
    return std::make_unique<ModulePrintBackend>(std::move(modulePath));
}

std::unique_ptr<TPrintBackend> MakeSystemPrintBackend()
{
    return MakePrintModuleBackend(
        QFile::encodeName(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kPrintModuleFile)))
            .toStdString());
}

}  // namespace calcframe
