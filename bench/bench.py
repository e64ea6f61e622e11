#!/usr/bin/env python3
"""Measures tolv against dialog and whiptail on a pseudo-terminal.

Each program runs on an 80 x 25 pseudo-terminal created here (TERM=xterm-256color,
LANG=C.UTF-8); queries an xterm answers (cursor position, device attributes)
are answered. Every figure is the median of RUNS runs, all programs in the same
run, printed beside the floor (floor.py: the fewest bytes for the same
screens, and a static program writing them) with tolv's ratio to it. Then a
session typed key by key, the sample session typed at full speed (its peak
memory taken through a small static launcher, exec_peak.c, so that it is the
program's own) and, with a printing server, the sound thread's processor time
during the printer alarm beside a paced writer.

usage: bench.py TOLV [--compare LABEL=TOLV]... [--runs N] [--cups-dir DIR]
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

import floor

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


def programs(tolvs, floor_program):
    """tolv (and the other builds compared with it), the peers and the floor."""
    inputbox = ["--inputbox", "Enter INITIAL account balance", "10", "60", "4000"]
    return [Program(label, [path], b"TITLE >", b"\r", b"") for label, path in tolvs] + [
        Program("dialog", ["dialog"] + inputbox, b"4000", b"", b""),
        Program("whiptail", ["whiptail"] + inputbox, b"4000", b"", b""),
        # The floor program only echoes: its prompt is wherever it starts.
        Program("floor", [floor_program], b"TITLE >", b"", b""),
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
    default), one at a time, each once its echo has settled, and the median
    time from a key to the first byte of its echo (µs)."""
    if keys is None:
        return None, None
    pty = Pty(program.argv)
    try:
        pty.settle(program.first_screen_text)
        if keys:
            pty.type(keys)
            pty.settle()
        pty.type(characters[:1])
        pty.settle()
        before = len(pty.output)
        echoes = []
        for character in characters[1:]:
            typed = time.perf_counter()
            pty.type(bytes([character]))
            while not pty.read(2.0):
                pass
            echoes.append((pty.last_byte - typed) * 1e6)
            pty.settle(limit=2.0)
        return (len(pty.output) - before) / (len(characters) - 1), statistics.median(echoes)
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
            figure, echo = per_character(p, p.to_figure_prompt)
            f.setdefault("figure", []).append(figure)
            f.setdefault("echo", []).append(echo)
            f.setdefault("title", []).append(per_character(p, p.to_title_field, b"abcde")[0])
            f.setdefault("idle", []).append(idle(p)["idle"])
    return {name: {key: median(values) for key, values in f.items()} for name, f in figures.items()}


ROWS_OF_TABLE = [
    ("first", "exec to first complete screen (output quiet 50 ms)", "%.1f ms"),
    ("version", "--version, whole process", "%.1f ms"),
    ("bytes", "bytes of the first screen", "%.0f"),
    ("figure", "bytes per character typed at a figure prompt", "%.1f"),
    ("title", "bytes per character typed in the title field (overtype)", "%.1f"),
    ("echo", "key to echo at a figure prompt", "%.0f µs"),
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


def print_rows(names, rows):
    """A table of figures, one column per program, with tolv's ratio to the
    floor last. `rows`: (title, form, {name: value})."""
    print("| figure | %s | tolv / floor |" % " | ".join(names))
    print("|---|%s---|" % ("---|" * len(names)))
    for title, form, values in rows:
        print("| %s | %s | %s |" % (title, " | ".join(show(values.get(name), form) for name in names),
                                    ratio(values.get("tolv"), values.get("floor"))))


def print_table(figures, runs):
    print("Median of %d runs, 80 x 25, TERM=xterm-256color, LANG=C.UTF-8; the peers in --inputbox, "
          "the floor a static program writing the first screen's floor bytes and echoing keys\n" % runs)
    names = list(figures)
    print_rows(names, [(title, form, {name: figures[name].get(key) for name in names})
                       for key, title, form in ROWS_OF_TABLE])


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
        return int(f.read().split()[0])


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
            peak = int(f.read().split()[0])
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


# ---- The floor ------------------------------------------------------------------------------

def first_screen_floor(tolv):
    """tolv's first screen as a terminal shows it, and the floor bytes for it."""
    pty = Pty([tolv])
    try:
        pty.settle(b"TITLE >")
        screen = floor.Screen(ROWS, COLUMNS)
        screen.feed(bytes(pty.output))
        return len(pty.output), floor.encode(floor.Strings(ENV["TERM"]), None, screen.snapshot())
    finally:
        pty.kill()


def build_floor_program(directory, screen_bytes):
    """The static program that writes `screen_bytes` and echoes keys."""
    header = os.path.join(directory, "floor_screen.h")
    with open(header, "w") as f:
        f.write('static const char kFloorScreen[] = "%s";\n' % "".join("\\%03o" % b for b in screen_bytes))
    program = os.path.join(directory, "floor_screen")
    subprocess.run(["cc", "-static", "-O2", "-I", directory, "-o", program, os.path.join(HERE, "floor_screen.c")],
                   check=True)
    return program


# ---- A session typed key by key ------------------------------------------------------------

F10 = b"\x1b[21~"  # kf10 of xterm-256color

SESSION_FIELDS = [
    ("Enter session TITLE", "Sample Session"),
    ("Enter INITIAL account balance", "4000"),
    ("Enter total PURCHASES of shares", "1000"),
    ("Enter total amount of redemptions", "1250"),
    ("Enter total amount of distributions", "75"),
    ("Enter CURRENT VALUE of account", "6675"),
    ("Enter number of MONTHS held", "9"),
]


def session_programs(tolvs):
    """The session each program is given: tolv takes the title and the six
    defaults with Enter, files the report (F) and leaves (F10); dialog takes
    the same seven fields in one --form (Down from field to field, Enter);
    whiptail has no form and asks seven times (--inputbox, Enter each)."""
    form = ["dialog", "--form", "Rate of return on a fund account", "20", "76", "7"]
    for row, (label, value) in enumerate(SESSION_FIELDS, 1):
        form += [label, str(row), "1", value, str(row), "40", "20", "0"]
    boxes = " && ".join("whiptail --inputbox '%s' 10 60 '%s'" % field for field in SESSION_FIELDS)
    return [(label, [path], [b"\r"] * 7 + [b"f", F10]) for label, path in tolvs] + [
        ("dialog", form, [b"\x1bOB"] * 6 + [b"\r"]),  # kcud1 in the keypad mode dialog sets
        ("whiptail", ["/bin/sh", "-c", boxes], [b"\r"] * 7),
    ]


def session_by_key(argv, keys, launcher, with_floor):
    """Bytes and processor time of a session whose keys are typed one at a
    time, each once the output is quiet; for tolv also the floor of the same
    screens (the screen after each key, replayed through the terminal model)."""
    workdir = tempfile.mkdtemp(prefix="tolv-bench-")
    peak_file = os.path.join(workdir, "peak")
    # The launcher execs without a search of PATH.
    pty = Pty([launcher, peak_file, shutil.which(argv[0]) or argv[0]] + argv[1:], cwd=workdir)
    strings = floor.Strings(ENV["TERM"])
    screen = floor.Screen(ROWS, COLUMNS)
    floor_bytes = 0
    try:
        deadline = time.perf_counter() + 10
        while not pty.output and time.perf_counter() < deadline:
            pty.read(0.5)
        pty.settle()
        screen.feed(bytes(pty.output))
        before_keys = len(pty.output)
        previous = screen.snapshot()
        for n, key in enumerate(keys):
            seen = len(pty.output)
            pty.type(key)
            last = n == len(keys) - 1
            try:
                pty.settle(limit=5.0)
            except EOFError:
                pass
            if last:
                pty.wait(10)
            if with_floor:
                screen.feed(bytes(pty.output[seen:]))
                now = screen.snapshot()
                floor_bytes += floor.wire_length(floor.encode(strings, previous, now, final=last))
                previous = now
        with open(peak_file) as f:
            cpu = int(f.read().split()[1])
        return {"bytes": len(pty.output) - before_keys, "cpu": cpu / 1000,
                "floor": floor_bytes if with_floor else None}
    finally:
        if pty.process.returncode is None:
            pty.kill()
        shutil.rmtree(workdir, ignore_errors=True)


# ---- The sound thread during the printer alarm ---------------------------------------------

ALARM_MS = 1009  # the printer alarm's length


def threads_but_first(pid):
    """Processor time (ns) and context switches of the process's threads but
    the first, all together."""
    cpu = switches = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        if int(tid) != pid:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                cpu += int(f.read().split()[0])
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                switches += sum(int(line.split()[1]) for line in f if "ctxt_switches" in line)
    return cpu, switches


def alarm_cpu(tolv, cups_dir, paced_writer):
    """The sound thread's processor time (ms) and context switches per second
    of the printer alarm, played into ALSA's file plugin over a null device,
    and the same for a writer of the same periods at the same pace."""
    workdir = tempfile.mkdtemp(prefix="tolv-bench-alarm-")
    config = os.path.join(workdir, "asound.conf")
    with open(config, "w") as f:
        f.write('pcm.!default {\n  type file\n  slave.pcm { type null }\n  file "%s/capture.raw"\n'
                '  format "raw"\n  truncate true\n}\n' % workdir)
    printer = os.path.join(HERE, "..", "tests", "support", "cups_private.sh")
    subprocess.run([printer, "printer", cups_dir, "stopped"], check=True, stdout=subprocess.DEVNULL)
    env = {"CUPS_SERVER": os.path.join(cups_dir, "run", "cups.sock"), "HOME": cups_dir,
           "ALSA_CONFIG_PATH": config}
    pty = None
    try:
        pty = Pty([tolv], env=env, cwd=workdir)
        pty.settle(b"TITLE >")
        pty.type(b"\r" * 7)
        pty.settle(b"to continue")
        pty.type(b"p")
        pty.settle(b"OFFLINE")
        # The alarm sounds on for about a second after its message; then the
        # thread waits, at no cost, for the next sound.
        time.sleep(ALARM_MS / 1000 + 0.5)
        cpu, switches = threads_but_first(pty.process.pid)
        pty.kill()
        pty = None
        result = subprocess.run([paced_writer, str(ALARM_MS)], env=dict(ENV, ALSA_CONFIG_PATH=config),
                                capture_output=True, text=True, check=True)
    finally:
        if pty:
            pty.kill()
        subprocess.run([printer, "printer", cups_dir, "ready"], stdout=subprocess.DEVNULL)
        shutil.rmtree(workdir, ignore_errors=True)
    paced_us, _, paced_switches = (int(field) for field in result.stdout.split())
    seconds = ALARM_MS / 1000
    return {"cpu": cpu / 1e6 / seconds, "wakes": switches / seconds}, \
        {"cpu": paced_us / 1000 / seconds, "wakes": paced_switches / seconds}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tolv")
    parser.add_argument("--compare", action="append", default=[], metavar="LABEL=TOLV",
                        help="another build of tolv to measure beside it (for example the C++ runtime "
                             "linked dynamically)")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--cups-dir", help="a private printing server's directory (cups_private.sh)")
    args = parser.parse_args()
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    tolvs = [("tolv", os.path.abspath(args.tolv))]
    for other in args.compare:
        label, _, path = other.partition("=")
        tolvs.append(("tolv (%s)" % label, os.path.abspath(path)))
    helpers = tempfile.mkdtemp(prefix="tolv-bench-helpers-")
    launcher = build_helpers(helpers)
    tolv_bytes, floor_bytes = first_screen_floor(tolvs[0][1])
    floor_length = floor.wire_length(floor_bytes)
    print("First screen: %d bytes, its floor %d bytes (%.2f x)\n" % (tolv_bytes, floor_length, tolv_bytes / floor_length))
    progs = programs(tolvs, build_floor_program(helpers, floor_bytes))
    print_table(measure(progs, args.runs), args.runs)

    sessions = {}
    for _ in range(max(1, args.runs // 4)):
        for label, argv, keys in session_programs(tolvs):
            s = session_by_key(argv, keys, launcher, with_floor=label == "tolv")
            for key, value in s.items():
                sessions.setdefault(label, {}).setdefault(key, []).append(value)
    names = [label for label, _, _ in session_programs(tolvs)] + ["floor"]
    figures = {name: {k: median(v) for k, v in sessions.get(name, {}).items()} for name in names}
    figures["floor"]["bytes"] = figures["tolv"].pop("floor")
    print("\nA session typed key by key (tolv: Enter at the title and the six prompts, F, F10; dialog: the "
          "same seven fields in one --form; whiptail: seven --inputbox), median of %d:\n"
          % len(sessions["tolv"]["bytes"]))
    print_rows(names, [("bytes from the first key to the exit", "%.0f", {n: figures[n].get("bytes") for n in names}),
                       ("processor time of the whole run", "%.1f ms", {n: figures[n].get("cpu") for n in names})])

    own, forked = check_peak_method(launcher, helpers)
    print("\nPeak memory of a static program touching 8 MiB: %d kB through the launcher, "
          "%d kB by wait4 from Python (not its own)" % (own, forked))
    for label, path in tolvs:
        runs = [sample_session(path, args.cups_dir, launcher) for _ in range(max(1, args.runs // 4))]
        print("\nSample session of %s typed at full speed (median of %d):" % (label, len(runs)))
        print("  exit status %s, report filed: %s, printed: %s" % (
            runs[0]["status"], runs[0]["filed"], runs[0]["printed"] or "no (no printing server; see README)"))
        print("  bytes from the first key to the exit: %.0f" % median([s["bytes"] for s in runs]))
        print("  time from the first key to the exit: %.1f ms" % median([s["ms"] for s in runs]))
        print("  peak memory of the program (ru_maxrss through the launcher): %.1f MiB"
              % median([s["peak"] for s in runs]))

    if not args.cups_dir:
        print("\nNo printing server: the printer alarm, and the sound thread's processor time, not measured")
        return 0
    paced = os.path.join(helpers, "paced_writer")
    subprocess.run(["cc", "-O2", "-o", paced, os.path.join(HERE, "paced_writer.c"), "-lasound"], check=True)
    alarms = {}
    for _ in range(max(1, args.runs // 4)):
        for label, path in tolvs:
            for name, figures in zip((label, "floor"), alarm_cpu(path, args.cups_dir, paced)):
                for key, value in figures.items():
                    alarms.setdefault(name, {}).setdefault(key, []).append(value)
    print("\nThe sound thread's processor time per second of the printer alarm (ALSA file plugin over a null "
          "device), the floor a writer of the same periods at the same pace, median of %d:\n"
          % len(alarms["floor"]["cpu"]))
    names = [label for label, _ in tolvs] + ["floor"]
    print_rows(names, [("CPU per second of alarm", "%.1f ms", {n: median(alarms[n]["cpu"]) for n in names}),
                       ("context switches per second of alarm", "%.0f",
                        {n: median(alarms[n]["wakes"]) for n in names})])
    return 0


if __name__ == "__main__":
    sys.exit(main())
