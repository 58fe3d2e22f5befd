#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start, new loan and update times of quorvale-cli beside its floors.

    bench/cli.py BUILD_DIR [--baseline OTHER_BUILD_DIR] [--runs N]

Each round runs, in turn: the bare parser (bench/quorvale_bare_cli, the same
command-line parser and nothing else), `quorvale-cli --help`, `show`, `new`
of a 30-year loan into a file, `update` of a 30-year loan file in place, and
the same update written to standard output. Ratios are taken round by round,
so that each compares commands run under the same load. It fails only when a
command fails, never on a time.

The files the updates replace are copied before the first round and flushed
to disk with sync(), so that each update's own flushes (the new file's and
its folder's) are all that its time holds of the disk: a copy made just
before the update would still be in the page cache, and the update's flush
would write it out too.

With --baseline, the quorvale-cli of another build (the code before a
change) runs the same commands in the same rounds.

BUILD_DIR holds cli/quorvale-cli and bench/quorvale_bare_cli (make bench builds them in Release).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

NEW = ["new", "--amount", "100000", "--rate", "8", "--term", "30", "--unit", "years",
       "--start", "01/01/2000", "--kind", "fixed", "--name", "bench", "-o"]
UPDATE = ["--year", "3", "--extra", "25=1000"]


def timed_ms(command, env, folder):
    started = time.perf_counter()
    # In the bench's folder: an older quorvale-cli writes "-o -" to a file named "-".
    subprocess.run(command, check=True, env=env, cwd=folder, stdout=subprocess.DEVNULL)
    return (time.perf_counter() - started) * 1000.0


def peak_mb(command, env):
    """Peak resident memory through /usr/bin/time (a child forked from this
    Python would count Python's own pages before its exec)."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, check=True, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(result.stderr.split()[-1]) / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=61)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    cli = os.path.join(build, "cli", "quorvale-cli")
    bare = os.path.join(build, "bench", "quorvale_bare_cli")
    work = tempfile.mkdtemp(prefix="quorvale-cli-bench-")
    env = dict(os.environ, LC_ALL="C.UTF-8")
    try:
        loan = os.path.join(work, "loan.qvr")
        subprocess.run([cli] + NEW + [loan], check=True, env=env)
        programs = [("", cli)]
        if args.baseline:
            programs.append(("baseline ", os.path.join(os.path.abspath(args.baseline), "cli", "quorvale-cli")))
        for i in range(args.runs):
            for tag, _ in programs:
                shutil.copyfile(loan, os.path.join(work, "%su%d.qvr" % (tag.strip(), i)))
        os.sync()

        def commands(i):
            listed = {"bare parser (same options)": [bare] + NEW + [os.path.join(work, "bare.qvr")]}
            for tag, program in programs:
                name = tag.strip()
                listed.update({
                    tag + "quorvale-cli --help": [program, "--help"],
                    tag + "show, 30-year loan": [program, "show", loan],
                    tag + "new, 30-year loan, to a file (flushed)":
                        [program] + NEW + [os.path.join(work, "%sn%d.qvr" % (name, i))],
                    tag + "update, 30-year loan, in place (flushed)":
                        [program, "update", os.path.join(work, "%su%d.qvr" % (name, i))] + UPDATE,
                    tag + "update, 30-year loan, to standard output": [program, "update", loan] + UPDATE + ["-o", "-"],
                })
            return listed

        times = {name: [] for name in commands(0)}
        for i in range(args.runs):
            for name, command in commands(i).items():
                times[name].append(timed_ms(command, env, work))

        bare_times = times["bare parser (same options)"]
        print("%-53s %8s %8s %10s %10s" % ("command", "median", "max", "/ --help", "/ bare"))
        for name, values in times.items():
            # Each program's commands beside its own --help.
            own_help = times[("baseline " if name.startswith("baseline ") else "") + "quorvale-cli --help"]
            by_help = statistics.median(v / h for v, h in zip(values, own_help))
            by_bare = statistics.median(v / b for v, b in zip(values, bare_times))
            print("%-53s %6.2fms %6.2fms %9.2fx %9.2fx" % (name, statistics.median(values), max(values),
                                                            by_help, by_bare))
        print("(%d rounds)" % args.runs)
        if os.access("/usr/bin/time", os.X_OK):
            print("peak memory: --help %.1f MiB, update %.1f MiB, bare parser %.1f MiB" % (
                peak_mb([cli, "--help"], env), peak_mb([cli, "update", loan] + UPDATE + ["-o", "-"], env),
                peak_mb([bare, "--help"], env)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
