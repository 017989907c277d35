// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For tests that need a display: a display server of the test's own, in a folder made for it.
// HeadlessWeston is a Wayland compositor (weston with its headless backend), VirtualX an X server
// (Xvfb) whose screen can be read as a file. Each is started and waited for when the object is
// made, and killed and reaped, its folder removed, when the object goes; should the test program
// die first, the kernel kills it. Plain POSIX, so that a test can start one before its
// application exists.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace korvane_test {

// A loaded machine may take long to start a server, and no test can go on without it.
inline constexpr std::chrono::milliseconds kStartTimeout{120000};

// A server program run in a folder of its own, its output in log.txt there.
class ServerProcess {
public:
    explicit ServerProcess(const char* kind)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvane-" + kind + "-XXXXXX";
        if (::mkdtemp(pattern.data()))
            folder_ = pattern;  // 0700, as a Wayland runtime folder must be
        else
            problem_ = "cannot make a folder from " + pattern + ": " + std::strerror(errno);
    }
    ~ServerProcess()
    {
        Stop();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Whether the server started and answers; if not, Problem() says why.
    bool Running() const { return pid_ > 0 && problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    const std::string& Folder() const { return folder_; }

    // What the server and the programs it started wrote.
    std::string Log() const
    {
        std::ifstream in(folder_ + "/log.txt");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Ends the server (asked first, then killed) and reaps it. Its clients should be gone before:
    // a Qt program whose display goes away ends itself.
    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        if (!Ended(std::chrono::milliseconds(30000)))
            ::kill(pid_, SIGKILL);
        // The programs it started, in its process group, go with it; the group is its own until
        // it is reaped.
        ::kill(-pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

protected:
    // Starts the program with the environment of this one, less the variables named in drop
    // and plus those in add ("NAME=value"). With passFd, the server gets it as descriptor 3.
    void Spawn(std::vector<std::string> args, const std::vector<std::string>& drop,
               const std::vector<std::string>& add, int passFd = -1)
    {
        if (!problem_.empty())
            return;
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> vars = add;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            bool keep = true;
            for (const std::string& name : drop)
                keep = keep && var.rfind(name + "=", 0) != 0;
            for (const std::string& added : add)
                keep = keep && var.rfind(added.substr(0, added.find('=') + 1), 0) != 0;
            if (keep)
                vars.push_back(var);
        }
        std::vector<char*> envp;
        for (std::string& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string log = folder_ + "/log.txt";

        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ < 0) {
            problem_ = "cannot start " + args[0] + ": " + std::strerror(errno);
            return;
        }
        if (pid_ == 0) {
            // Only async-signal-safe calls here: the test program may have threads.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
            ::setpgid(0, 0);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (out < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
                ::_exit(127);
            // dup2 onto itself would leave it to close on exec.
            if (passFd >= 0 && (passFd == 3 ? ::fcntl(3, F_SETFD, 0) : ::dup2(passFd, 3)) < 0)
                ::_exit(127);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }

    // Whether the server ended within timeout; it is left for Stop to reap.
    bool Ended(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            siginfo_t info{};
            if (::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            ::poll(nullptr, 0, 20);
        }
    }

    void Fail(const std::string& why) { problem_ = why + ":\n" + Log(); }

    pid_t pid_ = -1;

private:
    std::string folder_;
    std::string problem_;
};

// weston with its headless backend; its folder is the runtime folder a client needs.
class HeadlessWeston : public ServerProcess {
public:
    explicit HeadlessWeston(const std::string& program) : ServerProcess("weston")
    {
        // No configuration file (the machine's weston.ini stays out), no idle time (no screen
        // lock in the middle of a long run); on its own backend, never as a client of a display
        // already there.
        Spawn({program, "--backend=headless-backend.so", "--socket=" + SocketName(), "--no-config", "--idle-time=0"},
              {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"}, {"XDG_RUNTIME_DIR=" + Folder()});
        if (pid_ > 0)
            WaitForSocket();
    }

    const std::string& RuntimeDir() const { return Folder(); }
    static std::string SocketName() { return "korvane-wayland"; }

private:
    // The socket file appears before it listens: connecting is the proof. A client that connects
    // is answered once the compositor has loaded its shell.
    void WaitForSocket()
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = RuntimeDir() + "/" + SocketName();
        if (path.size() >= sizeof address.sun_path) {
            Fail("the socket path is too long: " + path);
            return;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        while (true) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0)
                ::close(fd);
            if (connected)
                return;
            if (Ended(std::chrono::milliseconds(0))) {
                Fail("weston ended before it took connections");
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                Fail("weston took no connection within the time allowed");
                return;
            }
            ::poll(nullptr, 0, 20);
        }
    }
};

// Xvfb with one screen of the given size (24 bits), its root window white, the screen's
// contents kept in a file (XWD format) of its folder.
class VirtualX : public ServerProcess {
public:
    VirtualX(const std::string& program, int width, int height) : ServerProcess("xvfb")
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            Fail(std::string("no pipe: ") + std::strerror(errno));
            return;
        }
        // The server chooses a free display itself and writes its number on descriptor 3 once
        // it takes connections. It never resets: the screen file lives as long as it does.
        Spawn({program, "-displayfd", "3", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
               "-fbdir", Folder(), "-wr", "-noreset", "-nolisten", "tcp"},
              {}, {}, ready[1]);
        ::close(ready[1]);
        if (pid_ > 0)
            ReadDisplay(ready[0]);
        ::close(ready[0]);
    }

    // For DISPLAY.
    const std::string& Display() const { return display_; }
    // The screen's contents, always current.
    std::string ScreenFile() const { return Folder() + "/Xvfb_screen0"; }

private:
    void ReadDisplay(int fd)
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        std::string number;
        while (number.empty() || number.back() != '\n') {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) == 0) {
                Fail("Xvfb took no connection within the time allowed");
                return;
            }
            char c = 0;
            const ssize_t n = ::read(fd, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Fail("Xvfb ended before it took connections");
                return;
            }
            number += c;
        }
        number.pop_back();
        display_ = ":" + number;
    }

    std::string display_;
};

namespace detail {
inline volatile sig_atomic_t g_client = 0;
inline void ForwardSignal(int signal)
{
    if (g_client > 0)
        ::kill(pid_t(g_client), signal);
}
}  // namespace detail

// For a test program that is itself the Wayland client: starts the compositor, then runs client
// in a process of its own, made a client of it, and returns its exit status (1 for any other
// end). However the client ends, even crashing, the compositor is then stopped and its folder
// removed; ended by a signal, the program passes it on to the client first. To be called before
// the program has threads or an application.
inline int RunAsClientOf(const std::string& westonProgram, const std::function<int()>& client)
{
    HeadlessWeston weston(westonProgram);
    if (!weston.Running()) {
        std::fprintf(stderr, "no compositor: %s\n", weston.Problem().c_str());
        return 1;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::fprintf(stderr, "cannot start the client: %s\n", std::strerror(errno));
        return 1;
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
        ::setenv("XDG_RUNTIME_DIR", weston.RuntimeDir().c_str(), 1);
        ::setenv("WAYLAND_DISPLAY", weston.SocketName().c_str(), 1);
        ::unsetenv("WAYLAND_SOCKET");
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        ::unsetenv("DISPLAY");
        std::exit(client());  // not back into this frame: the compositor is the parent's
    }
    detail::g_client = pid;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, detail::ForwardSignal);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    detail::g_client = 0;
    weston.Stop();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return 0;
    if (WIFSIGNALED(status))
        std::fprintf(stderr, "the client ended by signal %d\n", WTERMSIG(status));
    std::fprintf(stderr, "the compositor's log:\n%s\n", weston.Log().c_str());
    return 1;
}

}  // namespace korvane_test
