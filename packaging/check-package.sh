#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from an already built tree, unpacks it into a
# scratch root with dpkg -x and checks that every file is where the desktop
# looks for it, that the desktop entry and the metainfo validate, that the
# programs answer --help and --version without a display, and that a first
# start of the unpacked program keeps its files in the user's data folder.
#   packaging/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
failures=0
fail() { echo "check-package: $*" >&2; failures=$((failures + 1)); }

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# The project's settings, as CMake wrote them for the scripts.
setting() { sed -n "s/^$1=//p" "$build/packaging/settings.txt"; }
version=$(cache CMAKE_PROJECT_VERSION)
source=$(cache Quorvale_SOURCE_DIR)
[ -n "$version" ] || { echo "check-package: no project version in $build/CMakeCache.txt" >&2; exit 1; }
deb="$build/quorvale_${version}_amd64.deb"
rm -f "$build"/quorvale_*.deb
if ! (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1); then
    cat "$build/cpack.log" >&2
    exit 1
fi
[ -f "$deb" ] || { echo "check-package: cpack wrote no $(basename "$deb")" >&2; exit 1; }

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvale ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', CMake says $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
for lib in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6charts6 libqt6svg6 libqt6printsupport6 fonts-liberation; do
    field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$lib" || fail "Depends lacks $lib: $(field Depends)"
done

# lintian, where it is installed (make deps installs it): nothing at all at
# --pedantic, info lines included; what it is told to leave aside stands with
# its reason in packaging/lintian-overrides.in.
if command -v lintian >/dev/null; then
    findings=$(lintian --pedantic -I -E --tag-display-limit 0 "$deb" 2>/dev/null | grep -E '^[EWIPX]: ' || true)
    [ -z "$findings" ] && echo "  lintian --pedantic: clean" || fail "lintian --pedantic:"$'\n'"$findings"
else
    echo "  lintian is not installed: not run"
fi

root=$(mktemp -d /tmp/quorvale-package-XXXXXX)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
dpkg -x "$deb" "$root/fs"
share="$root/fs/usr/share"

# Every file in its place, and nothing that belongs to the system's caches.
desktop="$share/applications/org.quorvale.Quorvale.desktop"
metainfo="$share/metainfo/org.quorvale.Quorvale.metainfo.xml"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
module=usr/lib/$multiarch/quorvale/libquorvale-charts.so
for f in usr/bin/quorvale usr/bin/quorvale-cli usr/libexec/quorvale/quorvale-pdf "$module" \
         usr/share/applications/org.quorvale.Quorvale.desktop \
         usr/share/metainfo/org.quorvale.Quorvale.metainfo.xml \
         usr/share/mime/packages/org.quorvale.Quorvale.xml \
         usr/share/icons/hicolor/scalable/apps/org.quorvale.Quorvale.svg \
         usr/share/icons/hicolor/48x48/apps/org.quorvale.Quorvale.png \
         usr/share/icons/hicolor/128x128/apps/org.quorvale.Quorvale.png \
         usr/share/man/man1/quorvale.1.gz usr/share/man/man1/quorvale-cli.1.gz \
         usr/share/doc/quorvale/readme.txt usr/share/doc/quorvale/copyright usr/share/doc/quorvale/changelog.gz; do
    [ -f "$root/fs/$f" ] || fail "missing /$f"
done
for f in usr/bin/quorvale usr/bin/quorvale-cli usr/libexec/quorvale/quorvale-pdf; do [ -x "$root/fs/$f" ] || fail "/$f is not executable"; done
stray=$(cd "$root/fs" && find . -type f | grep -vE "^\./usr/(bin|libexec/quorvale|lib/$multiarch/quorvale|share/(applications|metainfo|mime/packages|icons/hicolor|man/man1|doc/quorvale|lintian/overrides))/" || true)
[ -z "$stray" ] && echo "  only the package's own files" || fail "unexpected files: $stray"

# The desktop entry, the metainfo, the icons and the MIME type agree.
desktop-file-validate "$desktop" || fail "desktop-file-validate found faults"
# Pedantic: every hint is a fault but these two of Debian 12's appstreamcli
# (0.16), each what the application id and the current format ask for: the
# id's capital letters (org.quorvale.Quorvale is the id the desktop knows the
# program by) and <developer id=...>, which appstream 1.0 reads in place of the
# deprecated <developer_name>.
appstream_accepted='^(P: org\.quorvale\.Quorvale:[0-9]+: cid-contains-uppercase-letter org\.quorvale\.Quorvale|I: org\.quorvale\.Quorvale:[0-9]+: unknown-tag developer)$'
appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$root/appstream.log" 2>&1 \
    && ! grep -E '^[EWIP]: ' "$root/appstream.log" | grep -qvE "$appstream_accepted" \
    || { cat "$root/appstream.log" >&2; fail "appstreamcli validate --pedantic found faults"; }
python3 - "$root/fs" "$version" <<'EOF' || fail "the desktop entry, metainfo, icons and MIME type do not agree"
import configparser, struct, sys, xml.etree.ElementTree as ET
root, version = sys.argv[1], sys.argv[2]
share = root + "/usr/share"
errors = []
entry = configparser.ConfigParser(interpolation=None)
entry.optionxform = str
entry.read(share + "/applications/org.quorvale.Quorvale.desktop")
d = entry["Desktop Entry"]
program = d["Exec"].split()[0]
import os
if not os.access(f"{root}/usr/bin/{program}", os.X_OK):
    errors.append(f"Exec={d['Exec']}: no /usr/bin/{program}")
icon = d["Icon"]
for size in (48, 128):
    with open(f"{share}/icons/hicolor/{size}x{size}/apps/{icon}.png", "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (size, size):
        errors.append(f"{size}x{size}/apps/{icon}.png is not a {size} x {size} PNG")
ET.parse(f"{share}/icons/hicolor/scalable/apps/{icon}.svg")
ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
app_id = "org.quorvale.Quorvale"
if icon != app_id:
    errors.append(f"Icon={icon}, not the application id {app_id}")
mime = ET.parse(share + f"/mime/packages/{app_id}.xml").getroot().find("m:mime-type", ns)
types = [t for t in d["MimeType"].split(";") if t]
if types != [mime.get("type")]:
    errors.append(f"MimeType={d['MimeType']} but the MIME package defines {mime.get('type')}")
if "*.qvr" not in [g.get("pattern") for g in mime.findall("m:glob", ns)]:
    errors.append("the MIME type has no *.qvr glob")
info = ET.parse(share + "/metainfo/org.quorvale.Quorvale.metainfo.xml").getroot()
if info.findtext("launchable") != "org.quorvale.Quorvale.desktop":
    errors.append("the metainfo launches " + str(info.findtext("launchable")))
releases = [r.get("version") for r in info.iter("release")]
if not releases or releases[0] != version:
    errors.append(f"the metainfo's latest release is {releases[:1]}, CMake says {version}")
if info.findtext("name") != d["Name"]:
    errors.append(f"the metainfo's name {info.findtext('name')} is not the entry's {d['Name']}")
for e in errors:
    print("  " + e, file=sys.stderr)
sys.exit(1 if errors else 0)
EOF

# The licence, the project's addresses and the screenshots: the metainfo
# names GPL-3.0-or-later, the project as developer, a summary of at most 35
# characters, and screenshots that are files of the repository.
python3 - "$metainfo" "$source" "$(setting QUORVALE_REPOSITORY_FILE_URL)" "$(setting QUORVALE_VCS_BROWSER)" <<'EOF' \
    || fail "the metainfo's licence, developer, summary or screenshots"
import os, sys, xml.etree.ElementTree as ET
metainfo, source, prefix, vcs = sys.argv[1:]
info = ET.parse(metainfo).getroot()
errors = []
if info.findtext("project_license") != "GPL-3.0-or-later":
    errors.append(f"project_license is {info.findtext('project_license')}")
if not info.findtext("metadata_license"):
    errors.append("no metadata_license")
summary = info.findtext("summary") or ""
if not 0 < len(summary) <= 35:
    errors.append(f"the summary has {len(summary)} characters: {summary}")
developer = info.find("developer")
if developer is None or developer.get("id") != "org.quorvale" or developer.findtext("name") != "Quorvale Developers":
    errors.append("no <developer id=\"org.quorvale\"><name>Quorvale Developers</name>")
if info.find("developer_name") is not None:
    errors.append("the deprecated <developer_name>")
urls = {u.get("type"): u.text for u in info.findall("url")}
if urls.get("vcs-browser") != vcs:
    errors.append(f"vcs-browser is {urls.get('vcs-browser')}, CMake says {vcs}")
images = [i.text.strip() for i in info.iter("image")]
if not images:
    errors.append("no screenshot")
for image in images:
    if not image.startswith(prefix):
        errors.append(f"the screenshot {image} does not start with {prefix}")
        continue
    path = os.path.join(source, image[len(prefix):])
    head = open(path, "rb").read(8) if os.path.isfile(path) else b""
    if head != b"\x89PNG\r\n\x1a\n":
        errors.append(f"the screenshot {image} is no PNG of the repository ({path})")
for e in errors:
    print("  " + e, file=sys.stderr)
sys.exit(1 if errors else 0)
EOF

# One release date, from CMake: the metainfo's release, the changelog's
# trailer and the manual pages' date.
release=$(setting QUORVALE_RELEASE_DATE)
grep -q "<release version=\"$version\" date=\"$release\"" "$metainfo" || fail "the metainfo's release is not $version of $release"
zcat "$share/doc/quorvale/changelog.gz" | grep -q "^ -- .*  $(LC_ALL=C date -u -R -d "$release 12:00")\$" \
    || fail "the changelog is not dated $release"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$share/doc/quorvale/copyright" \
    && grep -q "^License: GPL-3+" "$share/doc/quorvale/copyright" || fail "the copyright file is not machine-readable GPL-3+"

# The manual pages render without a warning (as lintian reads them).
for page in quorvale quorvale-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null || echo "man failed")
    [ -z "$warnings" ] || fail "$page(1): $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$share/man/man1/$page.1.gz" 2>/dev/null | grep -q "$page $version" || fail "$page(1) does not name version $version"
    zcat "$share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"$(LC_ALL=C date -u -d "$release" '+%B %Y')\"" \
        || fail "$page(1) is not dated $(LC_ALL=C date -u -d "$release" '+%B %Y')"
done

# --help and --version on the terminal, with no display to open a window on.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
[ "$("${nodisplay[@]}" "$root/fs/usr/bin/quorvale" --version)" = "quorvale $version" ] || fail "quorvale --version"
[ "$("${nodisplay[@]}" "$root/fs/usr/bin/quorvale-cli" --version)" = "quorvale-cli $version" ] || fail "quorvale-cli --version"
"${nodisplay[@]}" "$root/fs/usr/bin/quorvale" --help | grep -q '^Usage: quorvale' || fail "quorvale --help"
# The installed command line finds its PDF printer in its program folder.
"$root/fs/usr/bin/quorvale-cli" new --amount 100000 --rate 7.5 --term 30 --start 11/10/1997 -o "$root/pdf-loan.qvr"
"${nodisplay[@]}" "$root/fs/usr/bin/quorvale-cli" report "$root/pdf-loan.qvr" --by anniversary --year 1 --pdf "$root/year1.pdf" \
    && [ "$(head -c 4 "$root/year1.pdf")" = "%PDF" ] || fail "quorvale-cli report --pdf"

# The program finds its charts module where it looks for it, beside its
# folder, and the module loads with what the package depends on and is a Qt
# plugin (its metadata and instance entries, as QPluginLoader looks them up).
python3 - "$root/fs/$module" <<'EOF' || fail "the charts module does not load"
import ctypes, sys
module = ctypes.CDLL(sys.argv[1])
sys.exit(0 if module.qt_plugin_query_metadata_v2 and module.qt_plugin_instance else 1)
EOF

# A first start: the unpacked program, with a loan file, keeps its work file
# in the user's data folder and writes nothing beside itself (even as root,
# who may write there). Run as root and, where we are root, as nobody.
first_start() {   # HOME (the user's own) [a command that runs the rest as that user]
    local home=$1; shift
    "$@" mkdir -m 700 "$home/xdg"
    "$@" env -u QUORVALE_HOME -u XDG_DATA_HOME HOME="$home" \
        "$root/fs/usr/bin/quorvale-cli" new --amount 100000 --rate 7.5 --term 30 --start 11/10/1997 -o "$home/Home.qvr"
    "$@" env -u QUORVALE_HOME -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$home/xdg" QT_QPA_PLATFORM=offscreen \
        "$root/fs/usr/bin/quorvale" "$home/Home.qvr" >"$home/out.txt" 2>&1 &
    local pid=$! work="$home/.local/share/quorvale/workfile.dat"
    # Waits for the work file (or the program's end); a minute only guards against a hang.
    for _ in $(seq 1200); do
        [ -s "$work" ] && cmp -s "$work" "$home/Home.qvr" && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.05
    done
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    cmp -s "$work" "$home/Home.qvr" || { cat "$home/out.txt" >&2; fail "first start as ${who}: no work file in ~/.local/share/quorvale"; return; }
    echo "  first start as ${who}: the loan became ~/.local/share/quorvale/workfile.dat"
}
who=$(id -un); mkdir "$root/home-$who"; first_start "$root/home-$who"
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
    mkdir "$root/home-nobody" && chown nobody "$root/home-nobody"
    who=nobody; first_start "$root/home-nobody" setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups
fi
beside=$(ls "$root/fs/usr/bin")
[ "$beside" = "$(printf 'quorvale\nquorvale-cli')" ] || fail "the program wrote beside itself: $beside"

# Every source file names its licence.
"$source/packaging/add-spdx.sh" --check >"$root/spdx.log" 2>&1 || { head -5 "$root/spdx.log" >&2; fail "$(tail -1 "$root/spdx.log")"; }

if [ $failures -ne 0 ]; then
    echo "check-package: $failures fault(s) in $(basename "$deb")" >&2
    exit 1
fi
echo "check-package: $(basename "$deb") ($(stat -c %s "$deb") bytes) has every file in its place"
