#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up, memory, year change and update times of the real `quorvale`.

Runs the program offscreen with the probe (libquorvale_startup_probe.so)
preloaded, in a fresh program folder each time: empty, and holding a 30-year
loan whose current year is shown at start-up. Reports medians and maxima; it
fails only when the program does not do what is measured, never on a time
(times depend on the machine and its load).

    bench/startup.py BUILD_DIR [--baseline OTHER_BUILD_DIR] [--runs N] [--callgrind] [--xvfb]

Beside each start of the program, bench/quorvale_bare_start (a bare Qt main
window linked with the same libraries) is started and timed the same way.
With --baseline, the program of another build (the code before a change) is
started in turn with them, so that before and after are measured in one run.
With --callgrind, the instructions up to the first paint are counted too,
once each: they hold still where the times do not. With --xvfb, the loan
start and the bare window are also timed on an X display of their own, as
on a desktop, where connecting to the display is part of every start.

BUILD_DIR holds app/quorvale, cli/quorvale-cli, bench/quorvale_bare_start and bench/libquorvale_startup_probe.so
(make bench-gui builds them in Release).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# The loans started: a kind of 30-year loan, or "longest", a fixed-rate loan of the most payments a loan has.
LONGEST = "longest"


def loan_file(cli, base, kind):
    """The loan file of that kind, made once by the command line and copied for each run."""
    loan = os.path.join(base, "loan-%s.qvr" % kind)
    if not os.path.exists(loan):
        term = ["--term", "32767", "--unit", "months", "--kind", "fixed"] if kind == LONGEST else \
            ["--term", "30", "--kind", kind]
        # Started in 2010: at start-up, This Year shows a year in the middle of the loan.
        subprocess.run([cli, "new", "--amount", "$150,000.00", "--rate", "6.25"] + term +
                       ["--start", "03/15/2010", "--name", "Home", "-o", loan], check=True)
    return loan


def make_loan(cli, base, folder, kind):
    loan = os.path.join(folder, "Home.qvr")
    made = loan_file(cli, base, kind)
    for target in (loan, os.path.join(folder, "workfile.dat")):
        shutil.copyfile(made, target)
        shutil.copystat(made, target)
    with open(os.path.join(folder, "quorva.lst"), "wb") as f:
        f.write(('"%s"\r\n' % loan).encode())


def run_once(build, base, mode, kind, program=("app", "quorvale"), wrapper=(), display=None):
    home = tempfile.mkdtemp(dir=base)
    runtime = os.path.join(home, "xdg")
    os.mkdir(runtime, 0o700)
    if kind:
        make_loan(os.path.join(build, "cli", "quorvale-cli"), base, home, kind)
    # Every start, the bare window's too, begins with nothing left to write
    # out: a flush still under way would slow whichever program came next.
    os.sync()
    out = os.path.join(home, "probe.txt")
    platform = {"QT_QPA_PLATFORM": "xcb", "DISPLAY": display} if display else {"QT_QPA_PLATFORM": "offscreen"}
    env = dict(os.environ, **platform, XDG_RUNTIME_DIR=runtime, QUORVALE_HOME=home,
               QUORVALE_PROBE=mode, QUORVALE_PROBE_OUT=out,
               LD_PRELOAD=os.path.join(build, "bench", "libquorvale_startup_probe.so"))
    started = time.monotonic() * 1000.0
    proc = subprocess.Popen(list(wrapper) + [os.path.join(build, *program)], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    limit = 300 if wrapper else 60   # callgrind runs the program some fifty times slower
    deadline = time.monotonic() + limit
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() > deadline:
            proc.kill()
            raise SystemExit("quorvale did not finish within %d s (a message box?)" % limit)
        time.sleep(0.002)
    figures = {"peak_mb": usage.ru_maxrss / 1024.0, "year_change_ms": [], "update_ms": []}
    with open(out) as f:
        for line in f:
            key, value = line.split()
            if key == "shown_ms":
                figures["startup_ms"] = float(value) - started
            elif key in ("year_change_ms", "update_ms"):
                figures[key].append(float(value))
            else:
                figures[key] = value
    shutil.rmtree(home)
    return figures


def instructions_to_first_paint(build, base, kind, program=("app", "quorvale")):
    """Instructions from the start to the first paint, counted by callgrind: they hold still on a loaded machine."""
    out = os.path.join(base, "callgrind.out")
    # The count is written out just before the first window is painted.
    run_once(build, base, "start", kind, program,
             ("valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
              "--dump-before=QWidgetRepaintManager::paintAndFlush()"))
    with open(out + ".1") as f:
        count = next(int(line.split()[1]) for line in f if line.startswith("summary:"))
    for name in os.listdir(base):
        if name.startswith("callgrind.out"):
            os.remove(os.path.join(base, name))
    return count


class XServer:
    """A virtual X server of its own, on the first free display, for starts on a real display platform."""

    def __enter__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24",
                                      "-nolisten", "tcp"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.proc.kill()
            raise SystemExit("Xvfb did not start")
        self.display = ":" + number
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def starts_in_turn(build, baseline, base, runs, kind, display=None):
    """The program's start (and the baseline's) beside the bare window's, started in turn so that each ratio
    is taken under the same load: (program runs, baseline runs, bare runs), each run with its "ratio"."""
    program, before, bare = [], [], []
    for _ in range(runs):
        program.append(run_once(build, base, "start", kind, display=display))
        bare.append(run_once(build, base, "start", None, ("bench", "quorvale_bare_start"), display=display))
        if baseline:
            before.append(run_once(baseline, base, "start", kind, display=display))
        for run in (program[-1], before[-1]) if baseline else (program[-1],):
            run["ratio"] = run["startup_ms"] / bare[-1]["startup_ms"]
    if kind and not all(r.get("year_view_shown") == "1" for r in program + before):
        raise SystemExit("This Year did not show the yearly window at start-up")
    return program, before, bare


def start_on_display(build, baseline, base, runs, display):
    """Start-up to the first paint on an X display, the loan start beside the bare window's."""
    program, before, bare = starts_in_turn(build, baseline, base, runs, "fixed", display)
    lines = [describe("ratio start-up / bare Qt window's (30-year loan, X display)", [r["ratio"] for r in program], 2)]
    if before:
        lines.append(describe("baseline ratio start-up / bare Qt window's (30-year loan, X display)",
                              [r["ratio"] for r in before], 2))
    lines.append(describe("bare Qt window on the X display: start-up to shown, ms", [r["startup_ms"] for r in bare]))
    return lines


def describe(name, values, digits=1):
    return "%-62s median %7.*f  max %7.*f  (%d samples)" % (name, digits, statistics.median(values), digits,
                                                            max(values), len(values))


def qt_libraries(executable):
    """The Qt libraries an executable loads at start, its own and theirs."""
    out = subprocess.run(["ldd", executable], check=True, capture_output=True, text=True).stdout
    return sorted({line.split()[0] for line in out.splitlines() if line.strip().startswith("libQt6")})


def check_floor(build):
    """The floor loads what the program loads at start, and no more."""
    program = qt_libraries(os.path.join(build, "app", "quorvale"))
    floor = qt_libraries(os.path.join(build, "bench", "quorvale_bare_start"))
    if program != floor:
        raise SystemExit("the bare window links %s, the program %s: the floor is not the program's"
                         % (", ".join(floor), ", ".join(program)))
    return "bare Qt window and program both link: " + ", ".join(program)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("--xvfb", action="store_true",
                        help="also start on an X display (an Xvfb of its own), as on a desktop")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    baseline = os.path.abspath(args.baseline) if args.baseline else None
    base = tempfile.mkdtemp(prefix="quorvale-startup-")
    try:
        lines = [check_floor(build)]
        # The floor: a bare Qt window with the same libraries.
        bare = []
        for label, kind in (("empty", None), ("30-year loan, This Year shown", "fixed")):
            runs, before, floor_runs = starts_in_turn(build, baseline, base, args.runs, kind)
            bare.extend(floor_runs)
            for key, name in (("startup_ms", "start-up to main window shown, ms"), ("peak_mb", "peak memory, MB"),
                              ("ratio", "ratio start-up / bare Qt window's")):
                digits = 2 if key == "ratio" else 1
                lines.append(describe("%s (%s)" % (name, label), [r[key] for r in runs], digits))
                if before:
                    lines.append(describe("baseline %s (%s)" % (name, label), [r[key] for r in before], digits))
        lines.append(describe("bare Qt window, same libraries: start-up to shown, ms", [r["startup_ms"] for r in bare]))
        if args.xvfb:
            with XServer() as x:
                lines.extend(start_on_display(build, baseline, base, args.runs, x.display))
        if args.callgrind:
            floor = instructions_to_first_paint(build, base, None, ("bench", "quorvale_bare_start"))
            lines.append("instructions to the first paint (callgrind): bare Qt window %s" % format(floor, ","))
            for label, kind in (("empty", None), ("30-year loan, This Year shown", "fixed"),
                                ("longest loan (32,767 payments), This Year shown", LONGEST)):
                for name, program_build in (("", build), ("baseline ", baseline)):
                    if program_build:
                        count = instructions_to_first_paint(program_build, base, kind)
                        lines.append("  %-58s %13s, ratio to the bare window %.2f"
                                     % (name + label, format(count, ","), count / floor))
        for kind in ("fixed", "adjustable", "biweekly"):
            nav = [run_once(build, base, "navigate", kind) for _ in range(max(1, args.runs // 3))]
            for key, name in (("year_change_ms", "year change (year button), ms"), ("update_ms", "update of a year, ms")):
                values = [v for r in nav for v in r[key]]
                if not values:
                    raise SystemExit("no %s measured for a %s loan" % (key, kind))
                lines.append(describe("%s (%s, 30 years)" % (name, kind), values))
            lines.append(describe("peak memory, MB (%s, 60 year changes, 10 updates)" % kind,
                                  [r["peak_mb"] for r in nav]))
        print("\n".join(lines))
    finally:
        shutil.rmtree(base, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
