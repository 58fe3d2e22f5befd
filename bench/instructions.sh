#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per payment row of a new loan with its file text, an update
# with its file text, a plan that types into every year after it and a read, counted by callgrind over a 360-row and a
# 32,767-row loan. Counts do not depend on the machine's load, unlike times.
# Usage: bench/instructions.sh <folder of quorvale_instruction_bench>
set -euo pipefail
bench="$1/quorvale_instruction_bench"
if ! command -v valgrind >/dev/null; then
    echo "instructions per row: skipped, valgrind is not installed (Debian package valgrind)"
    exit 0
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-8s %8s %16s %14s\n' work rows instructions "per row"
for mode in new update plan read; do
    for rows in 360 32767; do
        records=$(valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='*measuredWork*' \
            "$bench" "$mode" "$rows" 2>"$out/log") || { cat "$out/log"; exit 1; }
        total=$(grep -E '^(summary|totals):' "$out/cg" | tail -1 | awk '{print $2}')
        awk -v m="$mode" -v r="$records" -v t="$total" 'BEGIN { printf "%-8s %8d %16d %14.0f\n", m, r, t, t / r }'
    done
done
