# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A desktop of the test's own for reading programs as a screen reader does.

AccessibilitySession starts, in a private temporary folder, an X server (Xvfb), a session bus with
no service of the machine's, and the accessibility bus launcher on it with accessibility turned
on, as a screen reader turns it on. environment() is what a program started on that desktop needs;
the module sets the same in this process, so that pyatspi, imported after the session is made,
reads that desktop's accessibility bus. Everything is waited for on a condition with a generous
bound, never for a fixed time; close() ends it all and removes the folder.

Run with the system's Python (/usr/bin/python3): pyatspi and the GObject bindings are Debian's.
"""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# A loaded machine may take long to start a server, and nothing can go on without it.
START_TIMEOUT = 120.0

_SESSION_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class SessionError(RuntimeError):
    pass


def wait_until(condition, timeout, what):
    """Runs the default main context until condition() holds; fails after timeout seconds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() >= deadline:
            raise SessionError(f"timed out waiting for {what}")
        # Events and replies arrive through the main context; a short timeout wakes the loop to
        # test the condition again when nothing arrives.
        source = GLib.timeout_source_new(50)
        source.set_callback(lambda *args: False)
        source.attach(context)
        context.iteration(True)
        source.destroy()
    return True


def wait_for_bus_launcher(bus, timeout, gone=lambda: False):
    """Waits until the accessibility bus's launcher owns its name on the session bus; False when
    gone() holds first (the launcher ended)."""
    owned = []
    watch = Gio.bus_watch_name_on_connection(
        bus, "org.a11y.Bus", Gio.BusNameWatcherFlags.NONE, lambda *args: owned.append(True), None
    )
    try:
        wait_until(lambda: owned or gone(), timeout, "the accessibility bus")
    finally:
        Gio.bus_unwatch_name(watch)
    return bool(owned)


def switch_on(bus, name, timeout):
    """Turns on a switch of the accessibility bus's status (IsEnabled, ScreenReaderEnabled), as a
    screen reader does when it starts."""
    bus.call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", True))),
        None, Gio.DBusCallFlags.NONE, int(timeout * 1000), None,
    )


def say_a_screen_reader_runs(bus, timeout):
    """Says a screen reader runs, as one does when it starts: with ScreenReaderEnabled where the
    accessibility bus's status has that switch; with IsEnabled where it is the only one
    (at-spi 2.61 and later, where Orca 51 turns it on)."""
    switches = bus.call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll",
        GLib.Variant("(s)", ("org.a11y.Status",)), GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE,
        int(timeout * 1000), None,
    ).unpack()[0]
    switch_on(bus, "ScreenReaderEnabled" if "ScreenReaderEnabled" in switches else "IsEnabled", timeout)


def _read_line(fd, timeout, what):
    """One line from a descriptor a server writes once it is ready."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0:
            raise SessionError(f"timed out waiting for {what}")
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        chunk = os.read(fd, 256)
        if not chunk:
            raise SessionError(f"{what}: the server ended before it was ready")
        data += chunk
    return data.decode().strip()


class AccessibilitySession:
    def __init__(self, width=1280, height=1024):
        self.folder = tempfile.mkdtemp(prefix="korvane-atspi-")
        self._processes = []
        try:
            self._start(width, height)
        except BaseException:
            self.close()
            raise

    # The environment of a program started on this desktop: the machine's own session, display
    # and settings stay out.
    def environment(self):
        env = {
            key: value
            for key, value in os.environ.items()
            if key
            not in (
                "AT_SPI_BUS_ADDRESS",
                "WAYLAND_DISPLAY",
                "WAYLAND_SOCKET",
                "NO_AT_BRIDGE",
                "QT_ACCESSIBILITY",
                "XDG_SESSION_TYPE",
                "XDG_CURRENT_DESKTOP",
                "QT_SCALE_FACTOR",
                "QT_SCREEN_SCALE_FACTORS",
            )
        }
        env.update(self._env)
        return env

    def log(self, name):
        try:
            with open(os.path.join(self.folder, name), encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def start(self, args, log_name):
        """Starts a program on this desktop, its output in log_name of the folder."""
        with open(os.path.join(self.folder, log_name), "wb") as out:
            process = subprocess.Popen(
                args, env=self.environment(), stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                start_new_session=True,
            )
        self._processes.append(process)
        return process

    def stop(self, process):
        """Ends a program (asked first, then killed) with whatever it started in its group."""
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except OSError:
            pass
        if process in self._processes:
            self._processes.remove(process)

    def close(self):
        for process in reversed(list(self._processes)):
            self.stop(process)
        shutil.rmtree(self.folder, ignore_errors=True)

    def _spawn(self, args, log_name, ready_fd):
        """Starts a server of the desktop that tells on ready_fd when it is ready."""
        with open(os.path.join(self.folder, log_name), "wb") as out:
            self._processes.append(
                subprocess.Popen(args, pass_fds=(ready_fd,), stdin=subprocess.DEVNULL, stdout=out,
                                 stderr=subprocess.STDOUT, start_new_session=True)
            )
        os.close(ready_fd)

    def _start(self, width, height):
        home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        self._env = {
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            # Settings from memory, not the machine's: the launcher reads and writes the switch
            # that turns accessibility on there.
            "GSETTINGS_BACKEND": "memory",
            "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
            # What a screen reader's desktop does for Qt: its programs serve the bus from the start.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        }

        # The X server chooses a free display and writes its number once it takes connections.
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                     "-nolisten", "tcp", "-noreset"], "xvfb.log", write_end)
        try:
            self._env["DISPLAY"] = ":" + _read_line(read_end, START_TIMEOUT, "Xvfb")
        finally:
            os.close(read_end)

        # The session bus writes its address once it takes connections.
        config = os.path.join(self.folder, "session.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(_SESSION_CONFIG.format(folder=self.folder))
        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--nofork", "--config-file=" + config, f"--print-address={write_end}"],
                    "dbus.log", write_end)
        try:
            self._env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(read_end, START_TIMEOUT, "the session bus")
        finally:
            os.close(read_end)

        # This process reads that desktop from now on.
        for key in ("AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE"):
            os.environ.pop(key, None)
        os.environ.update(self._env)

        bus = Gio.DBusConnection.new_for_address_sync(
            self._env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None,
        )
        launcher = self.start([BUS_LAUNCHER, "--launch-immediately"], "at-spi-bus-launcher.log")
        if not wait_for_bus_launcher(bus, START_TIMEOUT, lambda: launcher.poll() is not None):
            raise SessionError("the accessibility bus launcher ended:\n" + self.log("at-spi-bus-launcher.log"))

        # Accessibility on, as a screen reader turns it on.
        switch_on(bus, "IsEnabled", START_TIMEOUT)
        address = bus.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, GLib.VariantType("(s)"),
            Gio.DBusCallFlags.NONE, int(START_TIMEOUT * 1000), None,
        ).unpack()[0]
        self.accessibility_bus = address
        self._session_bus = bus

