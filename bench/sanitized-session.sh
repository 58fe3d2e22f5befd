#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One session of the real program built with the sanitizers: start-up with a
# 30-year loan, This Year, 60 year changes, 10 updates, exit. Any report of
# AddressSanitizer, LeakSanitizer or UBSan fails it.
#   bench/sanitized-session.sh BUILD_DIR   (a build with QUORVALE_SANITIZE and QUORVALE_BUILD_BENCH)
set -euo pipefail
build=$(cd "$1" && pwd)
home=$(mktemp -d /tmp/quorvale-sanitized-XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/xdg"
"$build/cli/quorvale-cli" new --amount 150000 --rate 6.25 --term 30 --start 03/15/2010 --name Home -o "$home/Home.qvr"
cp -p "$home/Home.qvr" "$home/workfile.dat"
printf '"%s"\r\n' "$home/Home.qvr" > "$home/quorva.lst"
# The probe is instrumented too: the sanitizer runtime has to come first.
runtime=$(g++ -print-file-name=libasan.so)
status=0
timeout 300 env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/xdg" QUORVALE_HOME="$home" QUORVALE_PROBE=navigate \
    QUORVALE_PROBE_OUT="$home/probe.txt" LD_PRELOAD="$runtime:$build/bench/libquorvale_startup_probe.so" \
    "$build/app/quorvale" 2>"$home/stderr.txt" || status=$?
if [ $status -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$home/stderr.txt"; then
    grep -v propagateSizeHints "$home/stderr.txt" | head -80
    echo "sanitized session: quorvale ended with status $status" >&2
    exit 1
fi
changes=$(grep -c year_change_ms "$home/probe.txt" || true)
updates=$(grep -c update_ms "$home/probe.txt" || true)
echo "sanitized session: start-up, $changes year changes, $updates updates and exit without a sanitizer report"
