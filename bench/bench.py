#!/usr/bin/env python3
"""Measures tolv against dialog and whiptail on a pseudo-terminal.

Each program runs on an 80 x 25 pseudo-terminal created here (TERM=xterm-256color,
LANG=C.UTF-8); queries an xterm answers (cursor position, device attributes)
are answered. Every figure is the median of RUNS runs, all programs in the same
run, printed with tolv's ratio to each peer. Then a whole sample session is
typed at full speed, its peak memory taken through a small static launcher
(exec_peak.c) so that it is the program's own.

usage: bench.py TOLV [--runs N] [--cups-dir DIR]
"""

import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
QUIET = 0.050  # output quiet this long: the screen is complete
ENV = {
    "TERM": "xterm-256color",
    "LANG": "C.UTF-8",
    "PATH": "/usr/bin:/bin",
}

# What an xterm answers: the cursor position report and the device attributes.
QUERIES = [
    (re.compile(rb"\x1b\[6n"), lambda pty: b"\x1b[%d;%dR" % (pty.row, pty.column)),
    (re.compile(rb"\x1b\[>0?c"), lambda pty: b"\x1b[>41;379;0c"),
    (re.compile(rb"\x1b\[0?c"), lambda pty: b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"),
]


class Pty:
    """One program on a pseudo-terminal: its output is collected, timed and
    its queries answered."""

    def __init__(self, argv, env=None, cwd=None):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        environment = dict(ENV, **(env or {}))
        self.output = bytearray()
        self.row, self.column = 1, 1
        self.last_byte = None
        self.start = time.perf_counter()
        self.process = subprocess.Popen(
            argv, stdin=slave, stdout=slave, stderr=slave, env=environment, cwd=cwd,
            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.rusage = None

    def read(self, timeout):
        """Reads what arrives within `timeout`; False when nothing did."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if not data:
            raise EOFError
        self.last_byte = time.perf_counter()
        self.output += data
        for pattern, answer in QUERIES:
            for _ in pattern.finditer(data):
                os.write(self.master, answer(self))
        return True

    def settle(self, text=b"", limit=10.0):
        """Waits until the output holds `text` and then stays quiet for QUIET."""
        deadline = time.perf_counter() + limit
        while text not in self.output:
            if time.perf_counter() > deadline:
                raise TimeoutError(text)
            self.read(0.5)
        while self.read(QUIET):
            pass

    def type(self, data):
        os.write(self.master, data)

    def status(self, field):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        return 0

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def wait(self, limit=10.0):
        deadline = time.perf_counter() + limit
        while True:
            try:
                self.read(0.05)
            except EOFError:
                pass
            pid, status, rusage = os.wait4(self.process.pid, os.WNOHANG)
            if pid:
                self.process.returncode = os.waitstatus_to_exitcode(status)
                self.rusage = rusage
                return self.process.returncode
            if time.perf_counter() > deadline:
                raise TimeoutError("no exit")

    def kill(self):
        if self.process.returncode is None:
            os.killpg(self.process.pid, signal.SIGKILL)  # a launcher's child as well
            self.wait()
        os.close(self.master)


# ---- The programs ----------------------------------------------------------------------

class Program:
    def __init__(self, name, argv, first_screen_text, to_figure_prompt, to_title_field):
        self.name = name
        self.argv = argv
        self.first_screen_text = first_screen_text
        self.to_figure_prompt = to_figure_prompt  # keys from the first screen, None: no such prompt
        self.to_title_field = to_title_field


def programs(tolv):
    inputbox = ["--inputbox", "Enter INITIAL account balance", "10", "60", "4000"]
    return [
        Program("tolv", [tolv], "TITLE >".encode(), b"\r", b""),
        Program("dialog", ["dialog"] + inputbox, b"4000", b"", b""),
        Program("whiptail", ["whiptail"] + inputbox, b"4000", b"", b""),
    ]


def first_screen(program):
    """Time from exec to the last byte of the first screen, its bytes, and the
    peak memory then."""
    pty = Pty(program.argv)
    try:
        pty.settle(program.first_screen_text)
        return {
            "first": (pty.last_byte - pty.start) * 1000,
            "bytes": len(pty.output),
            "memory": pty.status("VmHWM") / 1024,
        }
    finally:
        pty.kill()


def idle(program, seconds=0.5):
    """Processor ticks and context switches while the program waits for a key."""
    pty = Pty(program.argv)
    try:
        pty.settle(program.first_screen_text)
        ticks = pty.cpu_ticks()
        switches = pty.status("voluntary_ctxt_switches") + pty.status("nonvoluntary_ctxt_switches")
        while pty.read(seconds):
            pass
        time.sleep(seconds)
        switches = pty.status("voluntary_ctxt_switches") + pty.status("nonvoluntary_ctxt_switches") - switches
        return {"idle": (pty.cpu_ticks() - ticks) + switches}
    finally:
        pty.kill()


def per_character(program, keys, characters=b"12345"):
    """Bytes sent for each character typed after the first (which may blank a
    default), one at a time, each once its echo has settled."""
    if keys is None:
        return None
    pty = Pty(program.argv)
    try:
        pty.settle(program.first_screen_text)
        if keys:
            pty.type(keys)
            pty.settle()
        pty.type(characters[:1])
        pty.settle()
        before = len(pty.output)
        for character in characters[1:]:
            pty.type(bytes([character]))
            pty.settle(limit=2.0)
        return (len(pty.output) - before) / (len(characters) - 1)
    finally:
        pty.kill()


def version(program):
    start = time.perf_counter()
    result = subprocess.run(program.argv[:1] + ["--version"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=ENV)
    elapsed = (time.perf_counter() - start) * 1000
    return elapsed if result.returncode == 0 else None


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def measure(progs, runs):
    figures = {p.name: {} for p in progs}
    for _ in range(runs):
        for p in progs:  # interleaved, so a busy moment hits every program alike
            f = figures[p.name]
            for key, value in first_screen(p).items():
                f.setdefault(key, []).append(value)
            f.setdefault("version", []).append(version(p))
            f.setdefault("figure", []).append(per_character(p, p.to_figure_prompt))
            f.setdefault("title", []).append(per_character(p, p.to_title_field, b"abcde"))
            f.setdefault("idle", []).append(idle(p)["idle"])
    return {name: {key: median(values) for key, values in f.items()} for name, f in figures.items()}


ROWS_OF_TABLE = [
    ("first", "exec to first complete screen (output quiet 50 ms)", "%.1f ms"),
    ("version", "--version, whole process", "%.1f ms"),
    ("bytes", "bytes of the first screen", "%.0f"),
    ("figure", "bytes per character typed at a figure prompt", "%.1f"),
    ("title", "bytes per character typed in the title field (overtype)", "%.1f"),
    ("idle", "CPU ticks + wake-ups in 0.5 s waiting for a key", "%.0f"),
    ("memory", "peak memory (VmHWM) at the first screen", "%.1f MiB"),
]


def show(value, form):
    return "—" if value is None else form % value


def ratio(mine, theirs):
    if mine is None or theirs is None:
        return "—"
    if theirs == 0:
        return "=" if mine == 0 else "∞"
    return "%.2f" % (mine / theirs)


def print_table(figures, runs):
    print("Median of %d runs, 80 x 25, TERM=xterm-256color, LANG=C.UTF-8\n" % runs)
    print("| figure | tolv | dialog --inputbox | whiptail --inputbox | tolv/dialog | tolv/whiptail |")
    print("|---|---|---|---|---|---|")
    for key, title, form in ROWS_OF_TABLE:
        t, d, w = (figures[name].get(key) for name in ("tolv", "dialog", "whiptail"))
        print("| %s | %s | %s | %s | %s | %s |" % (title, show(t, form), show(d, form), show(w, form),
                                                 ratio(t, d), ratio(t, w)))


# ---- The whole sample session -----------------------------------------------------------

HERE = os.path.dirname(os.path.abspath(__file__))


def build_helpers(directory):
    """The launcher that reports a program's own peak memory, and a program
    of known peak to check it with, linked static."""
    for name in ("exec_peak", "known_peak"):
        subprocess.run(["cc", "-static", "-O2", "-o", os.path.join(directory, name),
                        os.path.join(HERE, name + ".c")], check=True)
    return os.path.join(directory, "exec_peak")


def peak_of(launcher, argv, **popen):
    """The peak memory in kB of `argv` run through the launcher."""
    result = os.path.join(tempfile.mkdtemp(prefix="tolv-peak-"), "peak")
    subprocess.run([launcher, result] + argv, check=True, **popen)
    with open(result) as f:
        return int(f.read())


def check_peak_method(launcher, directory):
    """The known program's peak as the launcher reports it, and as wait4 from
    this Python process reports it: only the first is the program's own."""
    known = os.path.join(directory, "known_peak")
    process = subprocess.Popen([known])
    _, _, rusage = os.wait4(process.pid, 0)
    return peak_of(launcher, [known]), rusage.ru_maxrss


def sample_session(tolv, cups_dir, launcher):
    """The sample session printed, then again filed, then Esc at the title:
    typed at full speed, as one burst."""
    workdir = tempfile.mkdtemp(prefix="tolv-bench-")
    peak_file = os.path.join(workdir, "peak")
    env = {}
    if cups_dir:
        env = {"CUPS_SERVER": os.path.join(cups_dir, "run", "cups.sock"), "HOME": cups_dir}
    pty = Pty([launcher, peak_file, tolv], env=env, cwd=workdir)
    try:
        pty.settle(b"TITLE >")
        before = len(pty.output)
        start = time.perf_counter()
        print_key = b"p" if cups_dir else b""
        # The lone Esc at the end is told from a key sequence by the pause after it.
        pty.type(b"\r" * 7 + print_key + b"\r" * 7 + b"f\x1b")
        status = pty.wait(20)
        elapsed = (time.perf_counter() - start) * 1000
        with open(peak_file) as f:
            peak = int(f.read())
        return {
            "status": status,
            "bytes": len(pty.output) - before,
            "ms": elapsed,
            "peak": peak / 1024,
            "printed": bool(cups_dir),
            "filed": os.path.exists(os.path.join(workdir, "TOLV.PRN")),
        }
    finally:
        if pty.process.returncode is None:
            pty.kill()
        shutil.rmtree(workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tolv")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--cups-dir", help="a private printing server's directory (cups_private.sh)")
    args = parser.parse_args()
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    progs = programs(os.path.abspath(args.tolv))
    print_table(measure(progs, args.runs), args.runs)
    helpers = tempfile.mkdtemp(prefix="tolv-bench-helpers-")
    launcher = build_helpers(helpers)
    own, forked = check_peak_method(launcher, helpers)
    print("\nPeak memory of a static program touching 8 MiB: %d kB through the launcher, "
          "%d kB by wait4 from Python (not its own)" % (own, forked))
    sessions = [sample_session(progs[0].argv[0], args.cups_dir, launcher)
                for _ in range(max(1, args.runs // 4))]
    print("\nSample session typed at full speed (median of %d):" % len(sessions))
    print("  exit status %s, report filed: %s, printed: %s" % (
        sessions[0]["status"], sessions[0]["filed"],
        sessions[0]["printed"] or "no (no printing server; see README)"))
    print("  bytes from the first key to the exit: %.0f" % median([s["bytes"] for s in sessions]))
    print("  time from the first key to the exit: %.1f ms" % median([s["ms"] for s in sessions]))
    print("  peak memory of the program (ru_maxrss through the launcher): %.1f MiB"
          % median([s["peak"] for s in sessions]))


if __name__ == "__main__":
    sys.exit(main())
