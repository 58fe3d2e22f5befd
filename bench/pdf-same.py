#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that a changed PDF printer prints what an older one printed: the
reports of a 30-year monthly and biweekly loan on Letter and A4, compared
byte for byte but for the creation date and the file ID, stream by stream
uncompressed, and as pdftotext -bbox word boxes.

    bench/pdf-same.py BUILD_DIR OLD_QUORVALE_PDF

Qt orders a PDF's font objects by a hash, so both run with QT_HASH_SEED=0.
"""
import os
import re
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True   # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module

report_operations = import_module("pdf").report_operations


def without_stamps(data):
    data = re.sub(rb"/CreationDate \(D:[^)]*\)", b"", data)
    return re.sub(rb"/ID \[<[0-9a-fA-F]*> <[0-9a-fA-F]*>\]", b"", data)


def streams(data):
    found = []
    for m in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
        try:
            found.append(zlib.decompress(m.group(1)))
        except zlib.error:
            found.append(m.group(1))
    return found


def word_boxes(pdf):
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, check=True).stdout
    return re.sub(rb'<meta name="CreationDate"[^>]*>', b"", html)


def main():
    build, old = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_HASH_SEED="0")
    new = os.path.join(build, "cli", "quorvale-pdf")
    differ = 0
    with tempfile.TemporaryDirectory() as folder:
        env["XDG_RUNTIME_DIR"] = os.path.join(folder, "xdg")
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
        for kind in ("fixed", "biweekly"):
            ops, pages, _ = report_operations(build, folder, kind)
            for paper in ("letter", "a4"):
                pdfs = []
                for name, program in (("old", old), ("new", new)):
                    pdf = os.path.join(folder, "%s-%s-%s.pdf" % (kind, paper, name))
                    with open(ops, "rb") as f:
                        subprocess.run([program, "--paper", paper, pdf], stdin=f, env=env, check=True)
                    pdfs.append(pdf)
                before, after = (open(p, "rb").read() for p in pdfs)
                same = {"bytes": without_stamps(before) == without_stamps(after),
                        "streams": streams(before) == streams(after),
                        "word boxes": word_boxes(pdfs[0]) == word_boxes(pdfs[1])}
                print("%s, %s, %d pages: %s" % (kind, paper, pages, ", ".join(
                    "%s %s" % (what, "same" if ok else "DIFFER") for what, ok in same.items())))
                differ += not all(same.values())
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
