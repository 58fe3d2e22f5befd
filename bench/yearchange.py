#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A year change in the yearly window beside its bare-Qt floors.

Runs the QBENCHMARK slots of the year view tests (offscreen, QUORVALE_BENCH=1)
several times and reports, for the monthly and the biweekly window, the
median time of

  yearChangeSpeed  a Page key that changes the year, what it queued, the paint;
  bareQtRefill     plain Qt widgets of the same numbers and kinds, built once,
                   given new texts and painted;
  bareQtRebuild    the same widgets closed, built again, filled and painted;

and the ratios yearChangeSpeed / bareQtRefill and bareQtRebuild / bareQtRefill,
taken run by run (the machine's load changes between runs, less within one).
With --baseline OTHER_BUILD, the year change of another build (the code before
a change) is measured in the same runs, alternating with this one. It fails
only when a slot does not run, never on a time.

    bench/yearchange.py BUILD_DIR [--baseline OTHER_BUILD_DIR] [--runs N]
"""
import argparse
import csv
import io
import os
import statistics
import subprocess
import sys
import tempfile

SLOTS = ("yearChangeSpeed", "bareQtRefill", "bareQtRebuild")


def run_slots(build, slots, runtime):
    binary = os.path.join(build, "yearview", "tests", "quorvale_yearview_tests")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime, QUORVALE_BENCH="1")
    out = subprocess.run([binary, "-csv", "-median", "5", *slots], env=env, check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    figures = {}
    for row in csv.reader(io.StringIO(out)):
        if len(row) >= 4 and row[2] == "WalltimeMilliseconds":
            figures[(row[0], row[1])] = float(row[3])
    for slot in slots:
        for kind in ("monthly", "biweekly"):
            if (slot, kind) not in figures:
                raise SystemExit("%s(%s) gave no figure in %s" % (slot, kind, build))
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    runtime = tempfile.mkdtemp(prefix="quorvale-yearchange-")
    os.chmod(runtime, 0o700)
    samples = {}

    def note(name, value):
        samples.setdefault(name, []).append(value)

    for _ in range(args.runs):
        now = run_slots(args.build, SLOTS, runtime)
        before = run_slots(args.baseline, ("yearChangeSpeed",), runtime) if args.baseline else None
        for kind in ("monthly", "biweekly"):
            refill = now[("bareQtRefill", kind)]
            note("year change, ms (%s)" % kind, now[("yearChangeSpeed", kind)])
            note("bare Qt: new texts in a built window, ms (%s)" % kind, refill)
            note("bare Qt: window closed and built again, ms (%s)" % kind, now[("bareQtRebuild", kind)])
            note("ratio year change / bare new texts (%s)" % kind, now[("yearChangeSpeed", kind)] / refill)
            note("ratio bare rebuilt / bare new texts (%s)" % kind, now[("bareQtRebuild", kind)] / refill)
            if before:
                note("baseline year change, ms (%s)" % kind, before[("yearChangeSpeed", kind)])
                note("ratio baseline year change / bare new texts (%s)" % kind,
                     before[("yearChangeSpeed", kind)] / refill)
    for name in sorted(samples, key=lambda n: ("biweekly" in n, n)):
        values = samples[name]
        print("%-62s median %7.2f  min %7.2f  max %7.2f  (%d runs)" % (name, statistics.median(values), min(values),
                                                                      max(values), len(values)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
