#include "classreg.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <climits>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "paths.h"
#include "profile.h"

namespace menu {

namespace {

constexpr const char* kSection = "InprocServer32";

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

// The registry's entries as written in the file, in order.
std::map<std::string, std::string> ReadEntries(const std::string& file)
{
    std::map<std::string, std::string> entries;
    std::ifstream in(file);
    std::string line;
    bool in_section = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            in_section = line == std::string("[") + kSection + "]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (in_section && eq != std::string::npos)
            entries.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return entries;
}

bool WriteEntries(const std::string& file, const std::map<std::string, std::string>& entries)
{
    const std::string folder = ExtractFilePath(file);
    ::mkdir(ExtractFilePath(folder.substr(0, folder.size() - 1)).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    const std::string temp = file + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "[" << kSection << "]\n";
        for (const auto& [id, path] : entries)
            out << id << "=" << path << "\n";
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string ClassRegistryFile()
{
    return ConfigHome() + "/korvane/classes.ini";
}

std::string LookupClassLibrary(const std::string& class_id)
{
    return GetPrivateProfileString(kSection, class_id, std::string(), ClassRegistryFile());
}

bool RegisterClassLibrary(const std::string& class_id, const std::string& library_path)
{
    const std::string file = ClassRegistryFile();
    auto entries = ReadEntries(file);
    entries[class_id] = library_path;
    return WriteEntries(file, entries);
}

bool RegisterLibraryOf(const std::string& class_id, const void* address)
{
    Dl_info info{};
    char resolved[PATH_MAX];
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !::realpath(info.dli_fname, resolved))
        return false;
    return RegisterClassLibrary(class_id, resolved);
}

bool UnregisterClassLibrary(const std::string& class_id)
{
    const std::string file = ClassRegistryFile();
    auto entries = ReadEntries(file);
    if (entries.erase(class_id) == 0)
        return true;
    return WriteEntries(file, entries);
}

}  // namespace menu
