// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu/core/classreg.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>

#include "common/core/errors.h"
#include "common/core/files.h"
#include "common/core/text.h"
#include "common/core/utf8.h"
#include "menu/core/paths.h"
#include "menu/core/profile.h"

namespace menu {

namespace {

constexpr const char* kSection = "InprocServer32";

std::string SystemError()
{
    return std::strerror(errno);
}

// Creates folder and its missing parents with mode: private to the user for the user's own
// configuration, readable by all for the system's.
void MakeFolders(const std::string& folder, mode_t mode)
{
    std::size_t next = 1;
    for (;;) {
        const std::size_t slash = folder.find('/', next);
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), mode) == 0) {
            // Whatever the umask: a system folder that only its maker can read hides the
            // registry from every user.
            ::chmod(part.c_str(), mode);
        } else if (!part.empty() && errno != EEXIST) {
            throw korvane::Exception("Impossible de créer le dossier " + part + " : " + SystemError());
        }
        if (slash == std::string::npos)
            break;
        next = slash + 1;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw korvane::Exception("Impossible de créer le dossier " + folder + " : ce n'est pas un dossier");
}

// A registry file as bytes, taken apart into lines without touching them: every line that is not
// the class's entry is written back exactly as it was read, whatever its encoding.
class RegistryText {
public:
    explicit RegistryText(std::string bytes) : bytes_(std::move(bytes))
    {
        const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(bytes_[i]); };
        // UTF-16 files (with their byte order mark) are taken apart in 16-bit units.
        if (bytes_.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
            width_ = 2;
            bigEndian_ = byte(0) == 0xFE;
        }
        std::size_t begin = width_ == 2 ? 2 : 0;
        while (begin + width_ <= bytes_.size()) {
            Line line;
            line.begin = begin;
            line.end = begin;
            while (line.end + width_ <= bytes_.size() && Unit(line.end) != '\n')
                line.end += width_;
            line.ended = line.end + width_ <= bytes_.size();
            line.next = line.ended ? line.end + width_ : bytes_.size();
            if (line.ended && line.end >= begin + width_ && Unit(line.end - width_) == '\r') {
                line.end -= width_;
                crlf_ = crlf_ || lines_.empty();
            }
            lines_.push_back(line);
            begin = line.next;
        }
    }

    std::size_t size() const { return lines_.size(); }
    const std::string& bytes() const { return bytes_; }

    // The text of line i (UTF-8), without its line end.
    std::string Text(std::size_t i) const
    {
        const std::string raw = bytes_.substr(lines_[i].begin, lines_[i].end - lines_[i].begin);
        if (width_ == 1)
            return DecodeSettingsText(raw);
        return DecodeSettingsText((bigEndian_ ? "\xFE\xFF" : "\xFF\xFE") + raw);
    }
    // Line i as the reader sees it.
    TSettingsLine Parse(std::size_t i) const { return ParseSettingsLine(Text(i)); }

    // The line text (UTF-8) in the file's own encoding, with the file's own line end (unless
    // ended is false).
    std::string Encode(const std::string& text, bool ended = true) const
    {
        const std::string line = text + (!ended ? "" : crlf_ ? "\r\n" : "\n");
        if (width_ == 1)
            return line;
        std::string out;
        const auto put = [&](char32_t u) {
            out += static_cast<char>(bigEndian_ ? u >> 8 : u & 0xFF);
            out += static_cast<char>(bigEndian_ ? u & 0xFF : u >> 8);
        };
        for (char32_t c : korvane::Utf8ToChars(line)) {
            if (c >= 0x10000) {
                put(0xD800 + ((c - 0x10000) >> 10));
                put(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                put(c);
            }
        }
        return out;
    }

    // Where line i starts, and where the line after it starts.
    std::size_t Begin(std::size_t i) const
    {
        if (i < lines_.size())
            return lines_[i].begin;
        // Past the last line: what follows it (an odd byte at the end of a UTF-16 file is kept).
        return lines_.empty() ? (width_ == 2 ? 2 : 0) : lines_.back().next;
    }
    std::size_t Next(std::size_t i) const { return lines_[i].next; }
    // Whether line i has a line end.
    bool Ended(std::size_t i) const { return lines_[i].ended; }
    // Whether line i holds nothing but blanks.
    bool Blank(std::size_t i) const
    {
        for (std::size_t at = lines_[i].begin; at < lines_[i].end; at += width_) {
            if (Unit(at) != ' ' && Unit(at) != '\t')
                return false;
        }
        return true;
    }
    // The bytes that end a line in this file.
    std::string LineEnd() const { return Encode(std::string()); }
    // Whether every line is blank or the bare header of the section (any case, blanks around):
    // what is left of a registry that held nothing but one class.
    bool HoldsOnlyTheHeaderOf(const std::string& section) const
    {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (Blank(i))
                continue;
            if (!SameSettingsName(korvane::TrimBlanks(Text(i)), "[" + section + "]"))
                return false;
        }
        return true;
    }

private:
    struct Line {
        std::size_t begin, end, next;  // the text [begin, end), its line end up to next
        bool ended;                    // whether it has a line end (the last line may have none)
    };
    char32_t Unit(std::size_t i) const
    {
        if (width_ == 1)
            return static_cast<unsigned char>(bytes_[i]);
        const auto b0 = static_cast<unsigned char>(bytes_[i]), b1 = static_cast<unsigned char>(bytes_[i + 1]);
        return bigEndian_ ? (b0 << 8) | b1 : (b1 << 8) | b0;
    }

    std::string bytes_;
    std::size_t width_ = 1;
    bool bigEndian_ = false;
    bool crlf_ = false;
    std::vector<Line> lines_;
};

// The lines of the first section named kSection, as the reader finds it: [begin, end) below
// its header; header == npos when there is none.
struct SectionLines {
    std::size_t header = std::string::npos, begin = std::string::npos, end = std::string::npos;
};

SectionLines FindSection(const RegistryText& text)
{
    SectionLines found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const TSettingsLine line = text.Parse(i);
        if (line.kind != TSettingsLine::kSection)
            continue;
        if (found.header != std::string::npos) {
            found.end = i;
            return found;
        }
        if (SameSettingsName(line.name, kSection)) {
            found.header = i;
            found.begin = i + 1;
        }
    }
    if (found.header != std::string::npos)
        found.end = text.size();
    return found;
}

// The registry file, locked from reading it to putting its new bytes in place (see
// korvane::TFileReplacement): two programs registering at once take turns, and neither loses the
// other's change; a failure at any step leaves the file as it was.
class LockedRegistry {
public:
    // create: make the registry's folders when missing (for access); otherwise a registry whose
    // folder is missing is only a missing registry.
    LockedRegistry(const std::string& file, std::optional<TRegistryAccess> create) : file_(file)
    {
        if (create) {
            const std::string folder = ExtractFilePath(file);
            struct stat st {};
            if (::stat(folder.c_str(), &st) != 0)
                MakeFolders(folder.substr(0, folder.size() - 1), *create == TRegistryAccess::raEveryone ? 0755 : 0700);
            newFileMode_ = *create == TRegistryAccess::raEveryone ? 0644 : 0600;
        }
        replacement_.emplace(file);
        if (const int error = replacement_->Error(); error != 0) {
            if (!create && (error == ENOENT || error == ENOTDIR)) {
                missing_ = true;
                return;
            }
            Fail(std::strerror(error));
        }
    }

    // The registry's bytes; empty when there is none (Missing() tells).
    std::string Read()
    {
        if (missing_)
            return std::string();
        korvane::TFileContents contents = replacement_->Read();
        switch (contents.problem) {
        case korvane::TFileProblem::fpNone:
            return std::move(contents.bytes);
        case korvane::TFileProblem::fpMissing:
            missing_ = true;
            return std::string();
        case korvane::TFileProblem::fpFolder:
        case korvane::TFileProblem::fpNotPlainFile:
            Fail("ce n'est pas un fichier ordinaire");
        case korvane::TFileProblem::fpUnreadable:
        case korvane::TFileProblem::fpTooLarge:
            break;
        }
        Fail(std::strerror(contents.error != 0 ? contents.error : EFBIG), "lire");
    }
    bool Missing() const { return missing_; }

    void Write(const std::string& bytes)
    {
        if (const int error = replacement_->Replace(bytes, newFileMode_); error != 0)
            Fail(std::strerror(error));
    }
    void Remove()
    {
        if (const int error = replacement_->Remove(); error != 0)
            Fail(std::strerror(error));
    }

private:
    [[noreturn]] void Fail(const std::string& why, const char* verb = "écrire")
    {
        throw korvane::Exception(std::string("Impossible d'") + verb + " le registre des classes " + file_ + " : " + why);
    }

    std::string file_;
    std::optional<korvane::TFileReplacement> replacement_;
    mode_t newFileMode_ = 0600;
    bool missing_ = false;
};

bool IsEntryOf(const TSettingsLine& parsed, const std::string& classId)
{
    return parsed.kind == TSettingsLine::kEntry && SameSettingsName(parsed.name, classId);
}

// The text with the class's entry set to entry (the first of the class in the section takes it,
// later ones are never read and go, so that removing the class later removes it), or removed
// when entry is empty. Nothing else changes.
std::string EditedText(const RegistryText& text, const std::string& classId, const std::string& entry)
{
    const SectionLines section = FindSection(text);
    const std::string& bytes = text.bytes();
    if (section.header == std::string::npos) {
        if (entry.empty())
            return bytes;
        // At the end, after a line end where the last line had none and a blank line.
        std::string added;
        if (text.size() > 0) {
            if (!text.Ended(text.size() - 1))
                added += text.LineEnd();
            if (!text.Blank(text.size() - 1))
                added += text.LineEnd();
        }
        return bytes + added + text.Encode(std::string("[") + kSection + "]") + text.Encode(entry);
    }
    std::string edited = bytes.substr(0, text.Begin(section.begin));
    bool replaced = entry.empty();
    std::size_t insertInEdited = edited.size();  // after the section's last entry
    bool lastEnded = text.Ended(section.header);
    for (std::size_t i = section.begin; i < section.end; ++i) {
        const TSettingsLine line = text.Parse(i);
        if (IsEntryOf(line, classId)) {
            if (!replaced) {
                edited += text.Encode(entry, text.Ended(i));
                replaced = true;
                insertInEdited = std::string::npos;
            }
            continue;
        }
        edited += bytes.substr(text.Begin(i), text.Next(i) - text.Begin(i));
        if (line.kind == TSettingsLine::kEntry) {
            if (insertInEdited != std::string::npos)
                insertInEdited = edited.size();
            lastEnded = text.Ended(i);
        }
    }
    edited += bytes.substr(text.Begin(section.end));
    if (!replaced) {
        // A new class goes after the last entry of the section, before any blank lines or
        // comments that end it.
        const std::string added = (lastEnded ? std::string() : text.LineEnd()) + text.Encode(entry);
        edited.insert(insertInEdited, added);
    }
    return edited;
}

// The text after "=" that the reader gives back as value: quoted when blanks at its ends or
// matching quotes around it would otherwise be lost.
std::string WrittenValue(const std::string& value)
{
    if (value.find_first_of("\r\n") != std::string::npos)
        throw korvane::Exception("Le chemin " + value + " ne peut pas être enregistré : il contient un saut de ligne");
    const bool blankAtEnds = !value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                                                  value.back() == ' ' || value.back() == '\t');
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    const std::string written = blankAtEnds || quoted ? "\"" + value + "\"" : value;
    if (ParseSettingsLine("x=" + written).value != value)
        throw korvane::Exception("Le chemin " + value + " ne peut pas être enregistré : il est trop long");
    return written;
}

// The class's library as the reader finds it in these bytes.
std::string ReadBack(const std::string& bytes, const std::string& classId)
{
    const RegistryText text(DecodeSettingsText(bytes));
    const SectionLines section = FindSection(text);
    for (std::size_t i = section.begin; section.header != std::string::npos && i < section.end; ++i) {
        const TSettingsLine line = text.Parse(i);
        if (IsEntryOf(line, classId))
            return line.value;
    }
    return std::string();
}

}  // namespace

std::string ClassRegistryFile()
{
    // An XDG variable that holds a relative path is to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/korvane/classes.ini";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.config/korvane/classes.ini";
    throw korvane::Exception(
        "Dossier de configuration introuvable : ni XDG_CONFIG_HOME ni HOME ne désignent un dossier");
}

namespace {

// The system folders of the XDG rules: $XDG_CONFIG_DIRS, ':'-separated, relative entries ignored,
// /etc/xdg when it gives none. Then the configuration folder of the prefix the suite is installed
// under, which an install outside /usr writes and which /etc/xdg does not cover.
std::vector<std::string> SystemConfigFolders()
{
    std::vector<std::string> folders;
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) {
        std::string_view rest = dirs;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            if (!folder.empty() && folder.front() == '/')
                folders.emplace_back(folder);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    if (folders.empty())
        folders.emplace_back("/etc/xdg");
#ifdef KORVANE_SUITE_TO_XDG
    char program[PATH_MAX];
    if (::realpath("/proc/self/exe", program))
        folders.push_back(ExtractFilePath(program) + KORVANE_SUITE_TO_XDG);
#endif
    return folders;
}

}  // namespace

std::vector<std::string> ClassRegistryFiles()
{
    std::vector<std::string> files;
    try {
        files.push_back(ClassRegistryFile());
    } catch (const korvane::Exception&) {
        // Without a user folder the system registry still answers.
    }
    for (std::string folder : SystemConfigFolders()) {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        const std::string file = folder + "/korvane/classes.ini";
        bool seen = false;
        for (const std::string& f : files)
            seen = seen || f == file;
        if (!seen)
            files.push_back(file);
    }
    return files;
}

std::string LookupClassLibrary(const std::string& classId)
{
    // The first entry whose library is there wins, so that a user's entry left behind by a
    // moved or removed copy does not hide the one the administrator installed. When no entry
    // names a library that is there, the first one found is still given: loading it fails and
    // the launcher repairs the registration as it would for a missing one.
    std::string first;
    for (const std::string& file : ClassRegistryFiles()) {
        const std::string library = GetPrivateProfileString(kSection, classId, std::string(), file);
        if (library.empty())
            continue;
        if (FileExists(library))
            return library;
        if (first.empty())
            first = library;
    }
    return first;
}

void RegisterClassLibraryIn(const std::string& file, const std::string& classId, const std::string& libraryPath,
                            TRegistryAccess access)
{
    const std::string entry = classId + "=" + WrittenValue(libraryPath);
    LockedRegistry locked(file, access);
    const std::string bytes = locked.Read();
    const std::string edited = EditedText(RegistryText(bytes), classId, entry);
    // Read back as the launcher reads it: a file whose other lines are not UTF-8 is read as
    // Windows-1252, and a path written in UTF-8 would then come back changed.
    if (ReadBack(edited, classId) != libraryPath)
        throw korvane::Exception("Le chemin " + libraryPath + " ne peut pas être enregistré dans " + file +
                                 " : ce fichier n'est pas écrit en UTF-8");
    if (edited != bytes || locked.Missing())
        locked.Write(edited);
}

void UnregisterClassLibraryIn(const std::string& file, const std::string& classId, TBareRegistry bare)
{
    LockedRegistry locked(file, std::nullopt);
    const std::string bytes = locked.Read();
    if (locked.Missing())
        return;
    const RegistryText edited(EditedText(RegistryText(bytes), classId, std::string()));
    if (bare == TBareRegistry::brRemove && edited.HoldsOnlyTheHeaderOf(kSection)) {
        struct stat st {};
        // A link is someone's choice of where the registry lives: it stays, and so does its file.
        if (::lstat(file.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            locked.Remove();
            return;
        }
    }
    if (edited.bytes() != bytes)
        locked.Write(edited.bytes());
}

void RegisterClassLibrary(const std::string& classId, const std::string& libraryPath)
{
    RegisterClassLibraryIn(ClassRegistryFile(), classId, libraryPath, TRegistryAccess::raUser);
}

void UnregisterClassLibrary(const std::string& classId)
{
    UnregisterClassLibraryIn(ClassRegistryFile(), classId, TBareRegistry::brKeep);
}

void RegisterLibraryOf(const std::string& classId, const void* address)
{
    Dl_info info{};
    char resolved[PATH_MAX];
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !::realpath(info.dli_fname, resolved))
        throw korvane::Exception("Impossible de trouver le fichier de la bibliothèque à enregistrer");
    RegisterClassLibrary(classId, resolved);
}

}  // namespace menu
