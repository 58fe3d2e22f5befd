#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the COMMANDS section of quorvale-cli(1) for help2man from the
program's own help: one subsection per subcommand with its arguments.

    cli-man-commands.py QUORVALE_CLI OUTPUT.h2m
"""
import re
import subprocess
import sys


def help_text(program, *args):
    return subprocess.run([program, *args, "--help"], check=True, capture_output=True, text=True).stdout


def sections(text):
    """The description, the usage and the items of each "Name:" section."""
    description, usage, parts, current = [], "", {}, None
    for line in text.splitlines():
        if line.startswith("Usage: "):
            usage = line[len("Usage: "):]
        elif re.match(r"^\S.*:$", line):
            current = parts.setdefault(line[:-1], [])
        elif current is None:
            if line.strip():
                description.append(line.strip())
        elif re.match(r"^  \S", line):
            item = re.match(r"(.*?\S)\s{2,}(.*)", line.strip())
            current.append([item.group(1), item.group(2)] if item else [line.strip(), ""])
        elif line.strip() and current:
            current[-1][1] = (current[-1][1] + " " + line.strip()).strip()
    return " ".join(description), usage, parts


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def main():
    program, output = sys.argv[1], sys.argv[2]
    _, _, top = sections(help_text(program))
    out = ["[COMMANDS]"]
    for name, _ in top.get("Subcommands", []):
        description, usage, parts = sections(help_text(program, name))
        out += [f'.SS "{roff(usage)}"', roff(description)]
        for part in ("Positionals", "Options"):
            for term, desc in parts.get(part, []):
                if term == "-h,--help":
                    continue
                out += [".TP", f".B {roff(term)}", roff(desc)]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
