#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per payment row of a new loan with its file text, an update
# with its file text, a plan that types into every year after it (also on a file whose records start at 5, and on
# one without payment 40) and a read, counted by callgrind over a 360-row, a
# 12,000-row and a 32,767-row loan, beside the floor: the new loan's file from a tight loop of 64-bit integers
# (bench/TightWriter.cpp; the run fails where its bytes differ from the engine's). Counts do not depend on the
# machine's load, unlike times.
# Usage: bench/instructions.sh <folder of quorvale_instruction_bench>
set -euo pipefail
bench="$1/quorvale_instruction_bench"
if ! command -v valgrind >/dev/null; then
    echo "instructions per row: skipped, valgrind is not installed (Debian package valgrind)"
    exit 0
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-8s %8s %16s %14s %10s\n' work rows instructions "per row" "x floor"
declare -A floor
for mode in floor new update plan plan-cut plan-gap read; do
    for rows in 360 12000 32767; do
        records=$(valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='*measuredWork*' \
            "$bench" "$mode" "$rows" 2>"$out/log") || { cat "$out/log"; exit 1; }
        total=$(grep -E '^(summary|totals):' "$out/cg" | tail -1 | awk '{print $2}')
        [ "$mode" = floor ] && floor[$rows]=$total
        awk -v m="$mode" -v r="$records" -v t="$total" -v f="${floor[$rows]}" \
            'BEGIN { printf "%-8s %8d %16.0f %14.0f %10.2f\n", m, r, t, t / r, t / f }'
    done
done
