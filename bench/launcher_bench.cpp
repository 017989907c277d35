// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// launcher_bench: starts the installed launcher N times on an X display and measures, per run,
// what a user waits for and what the menu costs while it waits:
//
//   visible   start -> the menu movie on screen (two pixels of its first frame in the window)
//   command   start -> the first command the movie sends (the launcher's "FSCommand:" log line)
//   cpu       processor time of the launcher and every process under it until that command: it
//             holds on a busy machine, where the two times above swing
//   pss       proportional set size of the launcher and every process under it, SETTLE s in
//   alone     the same as if nothing else ran: a page the tree shares with other processes (the
//             web engine's libraries while another program uses them too) counts whole, shared
//             only among the tree's own processes. On a quiet machine the two agree; on a busy
//             one only this figure compares with them
//   idle      CPU time of that process tree over the IDLE s after that, in % of one core
//
// With LAUNCHER_BENCH_LOG set, every line the launcher writes until the first command goes to
// stderr with the time it arrived since the start ("+0.123 s"): its own log and the page's
// console lines, which time the steps between the start and the command.
//
// Usage: launcher_bench PROGRAM RUNS SETTLE IDLE [FLOOR]
// The display, the launcher's environment and its folder are set up by launcher.sh. Prints one
// line per run, then the median, minimum and maximum of each figure. With FLOOR (the web engine's
// own floor, engine_floor), each run starts FLOOR just before PROGRAM and measures it the same
// way, and the launcher's medians are also given as a multiple of the floor's: the machine's
// speed drifts, and the two read in one run compare where times from different hours do not.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <poll.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "menu/core/menu_look.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

[[noreturn]] void Die(const std::string& why)
{
    std::fprintf(stderr, "launcher_bench: %s\n", why.c_str());
    std::exit(1);
}

// The menu window: client area 800 x 600, centred on the screen (no window manager on the bench
// display, so no frame). Points of the menu movie's first frame and their colours: the stage's
// background near the top-left corner and the middle of the rule under the heading.
struct Probe {
    int x, y;
    std::uint32_t rgb;
};

class Screen {
public:
    Screen()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            Die("cannot open the display");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        width_ = screen->width_in_pixels;
        height_ = screen->height_in_pixels;
    }
    ~Screen() { xcb_disconnect(connection_); }

    std::uint32_t Pixel(int x, int y)
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x),
                                       static_cast<int16_t>(y), 1, 1, ~0u),
            nullptr);
        if (!reply)
            return 0xFFFFFFFF;
        std::uint32_t value = 0;
        if (xcb_get_image_data_length(reply) >= 4)
            std::memcpy(&value, xcb_get_image_data(reply), 4);
        std::free(reply);
        return value & 0xFFFFFF;
    }

    bool MenuShown()
    {
        namespace look = menu::look;
        const int left = (width_ - look::kStageWidth) / 2, top = (height_ - look::kStageHeight) / 2;
        // The background, and the middle of the rule under the heading.
        static const Probe kProbes[] = {{10, 10, look::kBackground.Rgb()},
                                        {look::kRule.x + look::kRule.width / 2, look::kRule.y + look::kRule.height / 2,
                                         look::kRuleColour.Rgb()}};
        for (const Probe& p : kProbes) {
            if (Pixel(left + p.x, top + p.y) != p.rgb)
                return false;
        }
        return true;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    int width_, height_;
};

// Every process whose parent chain leads to root, root included.
std::vector<int> Tree(int root)
{
    std::map<int, std::vector<int>> children;
    if (auto* dir = ::opendir("/proc")) {
        while (dirent* e = ::readdir(dir)) {
            const int pid = std::atoi(e->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
            std::string line;
            if (!std::getline(stat, line))
                continue;
            // pid (comm) state ppid ...: comm may hold blanks and parentheses.
            const std::size_t close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(line.substr(close + 2));
            char state;
            int ppid;
            rest >> state >> ppid;
            children[ppid].push_back(pid);
        }
        ::closedir(dir);
    }
    std::vector<int> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (int child : children[tree[i]])
            tree.push_back(child);
    }
    return tree;
}

// Proportional set size in MB.
double PssMb(const std::vector<int>& tree)
{
    double kb = 0;
    for (int pid : tree) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string key;
        double value;
        std::string unit;
        while (rollup >> key) {
            if (key == "Pss:") {
                rollup >> value >> unit;
                kb += value;
                break;
            }
            rollup.ignore(4096, '\n');
        }
    }
    return kb / 1024.0;
}

// Calls visit(pid, tid, folder) for every thread of the tree, folder being /proc/PID/task/TID.
template <typename Visit>
void ForEachThread(const std::vector<int>& tree, Visit visit)
{
    for (int pid : tree) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = ::opendir(tasks.c_str());
        if (!dir)
            continue;
        while (dirent* e = ::readdir(dir)) {
            if (e->d_name[0] != '.')
                visit(pid, std::string(e->d_name), tasks + "/" + e->d_name);
        }
        ::closedir(dir);
    }
}

// Processor time of every thread of the tree so far, from the scheduler's accounting, in seconds.
double CpuSeconds(const std::vector<int>& tree)
{
    double ns = 0;
    ForEachThread(tree, [&](int, const std::string&, const std::string& folder) {
        std::ifstream schedstat(folder + "/schedstat");
        double used = 0;
        if (schedstat >> used)
            ns += used;
    });
    return ns / 1e9;
}

// The tree's proportional set size as if it ran alone, in MB: each resident page of its processes
// divided among the tree's own processes that map it, so each distinct page frame once (frames
// from /proc/PID/pagemap, which shows them to root only; -1 otherwise).
double AlonePssMb(const std::vector<int>& tree)
{
    std::set<std::uint64_t> frames;
    const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    for (int pid : tree) {
        const int pagemap = ::open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
        if (pagemap < 0)
            continue;
        // Only the mappings with resident pages are read: the engine reserves terabytes of
        // address space it never touches.
        std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
        std::string line;
        std::uint64_t from = 0, to = 0;
        std::vector<std::uint64_t> entries;
        while (std::getline(smaps, line)) {
            const std::size_t dash = line.find('-');
            if (dash != std::string::npos && dash < 17 && line.find(' ') > dash) {
                from = std::stoull(line.substr(0, dash), nullptr, 16);
                to = std::stoull(line.substr(dash + 1), nullptr, 16);
                continue;
            }
            if (line.rfind("Rss:", 0) != 0 || std::strtol(line.c_str() + 4, nullptr, 10) == 0)
                continue;
            for (std::uint64_t at = from; at < to;) {
                const std::uint64_t count = std::min<std::uint64_t>((to - at) / page, 65536);
                entries.resize(count);
                const ssize_t got = ::pread(pagemap, entries.data(), count * 8, static_cast<off_t>(at / page * 8));
                if (got <= 0)
                    break;
                for (std::size_t i = 0; i < static_cast<std::size_t>(got) / 8; ++i) {
                    if (entries[i] >> 63 & 1)  // present in memory
                        frames.insert(entries[i] & ((std::uint64_t{1} << 55) - 1));
                }
                at += count * page;
            }
        }
        ::close(pagemap);
    }
    if (frames.empty() || (frames.size() == 1 && *frames.begin() == 0))
        return -1;
    return static_cast<double>(frames.size() * page) / (1024.0 * 1024.0);
}

// User and system CPU time of each process, in clock ticks.
std::map<int, long long> CpuTicks(const std::vector<int>& tree)
{
    std::map<int, long long> ticks;
    for (int pid : tree) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        const std::size_t close = line.rfind(')');
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        long long utime = 0, stime = 0;
        // After the command: state is field 3; utime and stime are fields 14 and 15.
        for (int n = 3; n <= 15 && rest >> field; ++n) {
            if (n == 14)
                utime = std::atoll(field.c_str());
            if (n == 15)
                stime = std::atoll(field.c_str());
        }
        ticks[pid] = utime + stime;
    }
    return ticks;
}

// User and system CPU time of every thread of the tree, in clock ticks, by "pid/tid name".
std::map<std::string, long long> ThreadTicks(const std::vector<int>& tree)
{
    std::map<std::string, long long> ticks;
    ForEachThread(tree, [&](int pid, const std::string& tid, const std::string& folder) {
        std::ifstream stat(folder + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return;
        const std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            return;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        long long used = 0;
        for (int n = 3; n <= 15 && rest >> field; ++n) {
            if (n == 14 || n == 15)
                used += std::atoll(field.c_str());
        }
        ticks[std::to_string(pid) + "/" + tid + " " + line.substr(open + 1, close - open - 1)] = used;
    });
    return ticks;
}

// With LAUNCHER_BENCH_THREADS set, where the idle time went: the busiest threads, on stderr.
void PrintThreads(const std::map<std::string, long long>& before, const std::map<std::string, long long>& after,
                  double seconds)
{
    std::vector<std::pair<long long, std::string>> used;
    for (const auto& [name, ticks] : after) {
        const auto was = before.find(name);
        const long long delta = ticks - (was == before.end() ? 0 : was->second);
        if (delta > 0)
            used.emplace_back(delta, name);
    }
    std::sort(used.rbegin(), used.rend());
    for (std::size_t i = 0; i < used.size() && i < 15; ++i)
        std::fprintf(stderr, "  %6.2f %%  %s\n",
                     100.0 * static_cast<double>(used[i].first) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds,
                     used[i].second.c_str());
}

struct Run {
    double visible = -1, command = -1, cpu = -1, pss = -1, alone = -1, idle = -1;
};

Run Measure(const std::string& program, double settle, double idle, Screen& screen)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        Die("pipe");
    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        Die("fork");
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(out[1], 2);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::setpgid(pid, pid);
    ::close(out[1]);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);

    Run run;
    std::string log;
    const bool timedLog = std::getenv("LAUNCHER_BENCH_LOG") != nullptr;
    std::size_t shown = 0;
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    while ((run.visible < 0 || run.command < 0) && Clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        ::poll(&p, 1, 5);  // the screen is looked at every 5 ms at most
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
            log.append(buffer, static_cast<std::size_t>(n));
        if (timedLog) {
            for (std::size_t end; (end = log.find('\n', shown)) != std::string::npos; shown = end + 1)
                std::fprintf(stderr, "+%.3f s  %s\n", Seconds(Clock::now() - start), log.substr(shown, end - shown).c_str());
        }
        if (run.command < 0 && log.find("FSCommand:") != std::string::npos) {
            run.command = Seconds(Clock::now() - start);
            run.cpu = CpuSeconds(Tree(pid));
        }
        if (run.visible < 0 && screen.MenuShown())
            run.visible = Seconds(Clock::now() - start);
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            Die(program + " ended early:\n" + log);
    }
    if (run.visible < 0 || run.command < 0)
        std::fprintf(stderr, "launcher_bench: no %s within 60 s; %s said:\n%s\n",
                     run.visible < 0 ? "menu on screen" : "command", program.c_str(), log.c_str());

    // The log keeps flowing into the pipe while the menu idles.
    std::thread drain([fd = out[0]] {
        char buffer[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, -1) < 0 || (p.revents & (POLLHUP | POLLERR) && !(p.revents & POLLIN)))
                return;
            if (::read(fd, buffer, sizeof buffer) <= 0)
                return;
        }
    });
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settle)));
    const std::vector<int> tree = Tree(pid);
    run.pss = PssMb(tree);
    run.alone = AlonePssMb(tree);
    const bool threads = std::getenv("LAUNCHER_BENCH_THREADS") != nullptr;
    const std::map<std::string, long long> threadsBefore = threads ? ThreadTicks(tree) : decltype(ThreadTicks(tree)){};
    const std::map<int, long long> before = CpuTicks(tree);
    const Clock::time_point idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idle));
    const std::vector<int> treeAfter = Tree(pid);
    const std::map<int, long long> after = CpuTicks(treeAfter);
    const double idleSeconds = Seconds(Clock::now() - idleStart);
    if (threads)
        PrintThreads(threadsBefore, ThreadTicks(treeAfter), idleSeconds);
    long long used = 0;
    for (const auto& [p, ticks] : after) {
        const auto was = before.find(p);
        used += ticks - (was == before.end() ? 0 : was->second);
    }
    run.idle = 100.0 * static_cast<double>(used) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / idleSeconds;

    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The engine's helper processes are in the launcher's group: wait until all are gone, so
    // that the next run starts on a quiet machine.
    while (::kill(-pid, 0) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::close(out[0]);
    drain.join();
    return run;
}

double Median(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Summary(const char* name, std::vector<double> values, const char* format)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty()) {
        std::printf("%-8s no value\n", name);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%-8s median ", name);
    std::printf(format, Median(values));
    std::printf("  min ");
    std::printf(format, values.front());
    std::printf("  max ");
    std::printf(format, values.back());
    std::printf("  (%zu runs)\n", values.size());
}

std::vector<double> Column(const std::vector<Run>& runs, double Run::*field)
{
    std::vector<double> v;
    for (const Run& r : runs)
        v.push_back(r.*field);
    return v;
}

void Summaries(const std::vector<Run>& runs)
{
    Summary("visible", Column(runs, &Run::visible), "%.3f s");
    Summary("command", Column(runs, &Run::command), "%.3f s");
    Summary("cpu", Column(runs, &Run::cpu), "%.3f s");
    Summary("pss", Column(runs, &Run::pss), "%.1f MB");
    Summary("alone", Column(runs, &Run::alone), "%.1f MB");
    Summary("idle", Column(runs, &Run::idle), "%.2f %%");
}

void PrintRun(const char* label, int i, const Run& r)
{
    std::printf("%3d%s  %9.3f  %9.3f  %5.3f  %6.1f  %8.1f  %10.2f\n", i, label, r.visible, r.command, r.cpu, r.pss,
                r.alone, r.idle);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
        Die("usage: launcher_bench PROGRAM RUNS SETTLE IDLE [FLOOR]");
    const std::string program = argv[1];
    const int runs = std::atoi(argv[2]);
    const double settle = std::atof(argv[3]);
    const double idle = std::atof(argv[4]);
    const std::string floor = argc == 6 ? argv[5] : "";
    Screen screen;
    std::vector<Run> results, floors;
    std::printf("run  visible_s  command_s  cpu_s  pss_MB  alone_MB  idle_cpu_%%\n");
    for (int i = 1; i <= runs; ++i) {
        if (!floor.empty()) {
            floors.push_back(Measure(floor, settle, idle, screen));
            PrintRun("f", i, floors.back());
        }
        results.push_back(Measure(program, settle, idle, screen));
        PrintRun(floor.empty() ? "" : " ", i, results.back());
    }
    Summaries(results);
    if (floor.empty())
        return 0;
    std::printf("engine floor (runs marked f):\n");
    Summaries(floors);
    const auto ratio = [&](double Run::*field) { return Median(Column(results, field)) / Median(Column(floors, field)); };
    std::printf("launcher against the floor: command %.2f x, cpu %.2f x, pss %+.1f MB\n", ratio(&Run::command),
                ratio(&Run::cpu), Median(Column(results, &Run::pss)) - Median(Column(floors, &Run::pss)));
    return 0;
}
