#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The PDF report beside its floor: quorvale-pdf printing a 30-year monthly
(360 rows) and biweekly (780 rows) loan's report, and bare Qt printing as many
pages of as many figures (quorvale_bare_pdf), run by run in turn. Reports
medians of the times and of the run-by-run ratios, and with --callgrind the
instruction counts, which hold still on a loaded machine. It fails only when a
program does not do what is measured, never on a time.

    bench/pdf.py BUILD_DIR [--runs N] [--callgrind] [--before OLD_QUORVALE_PDF]

BUILD_DIR holds cli/quorvale-cli, cli/quorvale-pdf and bench/quorvale_bare_pdf
(make bench-pdf builds them in Release). --before measures an older
quorvale-pdf in the same run.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINES_PER_PAGE = 47   # the report's table lines on a Letter page


def report_operations(build, folder, kind):
    """The operations quorvale-cli hands quorvale-pdf for `report --by anniversary --pdf`."""
    cli_folder = os.path.join(folder, "cli-" + kind)
    os.mkdir(cli_folder)
    cli = os.path.join(cli_folder, "quorvale-cli")
    shutil.copy(os.path.join(build, "cli", "quorvale-cli"), cli)
    ops = os.path.join(folder, kind + ".ops")
    # A stand-in printer beside the copied command line keeps what it is given.
    with open(os.path.join(cli_folder, "quorvale-pdf"), "w") as f:
        f.write('#!/bin/sh\ncat > "%s"\nexec "%s" "$@" < "%s"\n'
                % (ops, os.path.join(build, "cli", "quorvale-pdf"), ops))
    os.chmod(os.path.join(cli_folder, "quorvale-pdf"), 0o755)
    loan = os.path.join(folder, kind + ".qvr")
    subprocess.run([cli, "new", "--amount", "$150,000.00", "--rate", "6.25", "--term", "30", "--kind", kind,
                    "--start", "03/15/2010", "-o", loan], check=True)
    pdf = os.path.join(folder, kind + ".pdf")
    subprocess.run([cli, "report", loan, "--by", "anniversary", "--pdf", pdf, "--paper", "letter"], check=True)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    with open(ops) as f:
        texts = sum(1 for line in f if line.startswith("1\t"))
    return ops, pages, texts


def commands(build, folder, ops, pages, texts, before):
    items = max(1, round(texts / pages / LINES_PER_PAGE))
    out = os.path.join(folder, "out.pdf")
    progs = {"report": ([os.path.join(build, "cli", "quorvale-pdf"), "--paper", "letter", out], ops),
             "bare Qt": ([os.path.join(build, "bench", "quorvale_bare_pdf"), str(pages), str(LINES_PER_PAGE),
                          str(items), out], None)}
    if before:
        progs["before"] = ([before, "--paper", "letter", out], ops)
    return progs, items


def run(cmd, stdin, env, wrap=()):
    with open(stdin, "rb") if stdin else open(os.devnull, "rb") as f:
        start = time.perf_counter()
        done = subprocess.run(list(wrap) + cmd, stdin=f, env=env, capture_output=True)
        elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("%s failed: %s" % (cmd[0], done.stderr.decode(errors="replace")))
    return elapsed, done.stderr.decode(errors="replace")


def instructions(cmd, stdin, env, folder):
    out = os.path.join(folder, "callgrind.out")
    _, err = run(cmd, stdin, env, ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out])
    return int(re.search(r"Collected : (\d+)", err).group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("--before")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory() as folder:
        env["XDG_RUNTIME_DIR"] = os.path.join(folder, "xdg")
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
        for kind, rows in (("fixed", 360), ("biweekly", 780)):
            ops, pages, texts = report_operations(build, folder, kind)
            progs, items = commands(build, folder, ops, pages, texts, args.before)
            print("%s, %d rows: %d pages, %d texts; bare Qt: %d pages of %d lines of %d figures"
                  % (kind, rows, pages, texts, pages, LINES_PER_PAGE, items))
            times = {name: [] for name in progs}
            for _ in range(args.runs):
                for name, (cmd, stdin) in progs.items():
                    times[name].append(run(cmd, stdin, env)[0])
            for name in progs:
                ratios = [t / b for t, b in zip(times[name], times["bare Qt"])]
                print("  %-8s median %6.1f ms  max %6.1f ms  ratio to bare Qt (run by run) %.2f"
                      % (name, 1000 * statistics.median(times[name]), 1000 * max(times[name]),
                         statistics.median(ratios)))
            if args.callgrind:
                counts = {name: instructions(cmd, stdin, env, folder) for name, (cmd, stdin) in progs.items()}
                for name, count in counts.items():
                    print("  %-8s %13s instructions (callgrind), ratio to bare Qt %.2f"
                          % (name, format(count, ","), count / counts["bare Qt"]))


if __name__ == "__main__":
    main()
