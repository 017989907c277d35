// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// calculator_bench: how long a calculator takes to put its window on the screen, and how much
// memory it holds at that moment, against Qt's own floor for a window with text (a Qt Widgets
// window of the same size holding one label and one push button) started the same way. Runs
// alternate (calculator, floor window, calculator, ...) on one X display, so that a slower moment
// of the machine weighs on both alike.
//
//   mapped   start -> the program's top-level window is mapped (MapNotify on the root window)
//   cpu      the processor time all the program's threads used until then: it holds when the
//            machine is busy and the wall time does not
//   rss      the program's resident memory (VmRSS) at that moment
// The program is stopped when the event arrives, so that both are read at the same point.
//
// Usage: calculator_bench RUNS FLOOR_WINDOW CALCULATOR...
// FLOOR_WINDOW is started as "FLOOR_WINDOW WIDTH HEIGHT", with the size of the calculator's window.
// Prints the median and the spread of each figure per program, and the calculator's median time
// as a multiple of the floor window's and its memory beyond it.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& why)
{
    std::fprintf(stderr, "calculator_bench: %s\n", why.c_str());
    std::exit(1);
}

struct Sample {
    double seconds;
    double cpuSeconds;
    long rssKb;
    int width;
    int height;
};

long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The processor time of every thread of the process, from the scheduler's own accounting (ns).
double CpuSeconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream schedstat(tasks + "/" + e->d_name + "/schedstat");
            double ns = 0;
            if (schedstat >> ns)
                total += ns / 1e9;
        }
        closedir(dir);
    }
    return total;
}

// Starts the program and waits for the first top-level window mapped on the display, which no
// other program uses meanwhile.
Sample Run(xcb_connection_t* x, xcb_window_t root, const std::vector<std::string>& command)
{
    // Listening starts before the program does: the map cannot be missed.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
    while (xcb_generic_event_t* stale = xcb_poll_for_event(x))
        std::free(stale);

    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        Die("fork failed");
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    Sample sample{};
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(x);
        if (!event)
            Die("the display went away");
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                            !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
        const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
        std::free(event);
        if (!mapped)
            continue;
        sample.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        kill(pid, SIGSTOP);
        // SIGSTOP takes effect before the process runs again; the state shows when it has.
        for (int tries = 0; tries < 1000; ++tries) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t close = line.rfind(')');
            if (close == std::string::npos || line.compare(close + 2, 1, "T") == 0)
                break;
            usleep(100);
        }
        sample.cpuSeconds = CpuSeconds(pid);
        sample.rssKb = ResidentKb(pid);
        if (xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr)) {
            sample.width = geometry->width;
            sample.height = geometry->height;
            std::free(geometry);
        }
        break;
    }
    const std::uint32_t none = 0;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &none);
    xcb_flush(x);
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
    int status = 0;
    waitpid(pid, &status, 0);
    return sample;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    double mapped, mappedMin, mappedMax, cpu, rssMb;
};

Figures Summary(const std::vector<Sample>& samples)
{
    std::vector<double> times, cpu, rss;
    for (const Sample& s : samples) {
        times.push_back(s.seconds * 1000);
        cpu.push_back(s.cpuSeconds * 1000);
        rss.push_back(s.rssKb / 1024.0);
    }
    return {Median(times), *std::min_element(times.begin(), times.end()),
            *std::max_element(times.begin(), times.end()), Median(cpu), Median(rss)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        Die("usage: calculator_bench RUNS FLOOR_WINDOW CALCULATOR...");
    const int runs = std::atoi(argv[1]);
    const std::string floorWindow = argv[2];
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        Die("cannot open the display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

    std::printf("%-18s %10s %8s %8s %8s %8s   %s\n", "program", "mapped ms", "min", "max", "cpu ms", "RSS MB",
                "vs floor window (mapped, cpu, RSS)");
    int over = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string calculator = argv[i];
        // One start that is not counted: the file cache holds both programs afterwards.
        const Sample first = Run(x, root, {calculator});
        const std::string width = std::to_string(first.width), height = std::to_string(first.height);
        Run(x, root, {floorWindow, width, height});
        std::vector<Sample> calc, plain;
        for (int run = 0; run < runs; ++run) {
            calc.push_back(Run(x, root, {calculator}));
            plain.push_back(Run(x, root, {floorWindow, width, height}));
        }
        const Figures c = Summary(calc), b = Summary(plain);
        const std::string name = calculator.substr(calculator.find_last_of('/') + 1);
        const double ratio = c.mapped / b.mapped, cpuRatio = c.cpu / b.cpu, extra = c.rssMb - b.rssMb;
        const bool within = ratio <= 1.10 && extra <= 2.0;
        over += !within;
        std::printf("%-18s %10.1f %8.1f %8.1f %8.1f %8.1f   %.2f x, %.2f x, %+.1f MB%s\n", name.c_str(), c.mapped,
                    c.mappedMin, c.mappedMax, c.cpu, c.rssMb, ratio, cpuRatio, extra,
                    within ? "" : "  (over 1.10 x or 2 MB)");
        std::printf("%-18s %10.1f %8.1f %8.1f %8.1f %8.1f   (%sx%s)\n", "  floor window", b.mapped, b.mappedMin,
                    b.mappedMax, b.cpu, b.rssMb, width.c_str(), height.c_str());
        std::fflush(stdout);
    }
    xcb_disconnect(x);
    return over ? 1 : 0;
}
