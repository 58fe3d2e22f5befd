#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make screenshots: the real program on an X display of its own (Xvfb) with a
# window manager (openbox), in United States and German settings; the pictures
# go to docs/screenshots/, reduced to a palette so that the repository stays
# small.
#   packaging/screenshots.sh BUILD_DIR [OUTPUT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$here/../docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
runtime=$(mktemp -d /tmp/quorvale-screenshots-XXXXXX)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

# Inside the display: the accessibility bus first (the program registers with
# it as it starts), then the window manager, then the pictures.
cat >"$runtime/session.sh" <<'SESSION'
set -e
/usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
openbox --config-file /dev/null >/dev/null 2>&1 & wm=$!
sleep 1
status=0
/usr/bin/python3 "$HERE/screenshots.py" "$BUILD" "$OUT" ${SHOT_LOCALES:-en_US de_DE} || status=$?
kill $wm $bus 2>/dev/null || true
exit $status
SESSION
HERE=$here BUILD=$build OUT=$out XDG_RUNTIME_DIR=$runtime \
    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- sh "$runtime/session.sh" 2> >(grep -v -E 'dbus-daemon|SpiRegistry|Openbox-Message' >&2)

# A palette of 256 colours loses nothing one sees in these pictures and
# takes a third of the bytes.
for png in "$out"/*.png; do
    pngquant --force --skip-if-larger --strip --speed 1 --output "$png" -- "$png" || true
    optipng -quiet -o2 -strip all "$png"
done
du -ch "$out"/*.png | tail -1
