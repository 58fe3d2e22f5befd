#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every tracked source file the licence line as its first line (after
# a "#!" line where there is one), in the file's own comment form; a file that
# has it already is left as it is, so running it twice changes nothing.
#   packaging/add-spdx.sh            add the line where it is missing
#   packaging/add-spdx.sh --check    only list the files without it (exit 1 if any)
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
readonly tag="SPDX-License-Identifier: GPL-3.0-or-later"
check=false
[ "${1:-}" = --check ] && check=true

comment_for() {   # FILE: the line in that file's comment form
    case $1 in
    *.cpp | *.h | *.h.in) echo "// $tag" ;;
    *) echo "# $tag" ;;
    esac
}

# The line counts where the file's first lines (after a "#!") hold it.
has_tag() { head -n 2 "$1" | grep -qF "$tag"; }

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    has_tag "$file" && continue
    missing=$((missing + 1))
    if $check; then
        echo "$file"
        continue
    fi
    line=$(comment_for "$file")
    if head -c 2 "$file" | grep -q '^#!'; then
        sed -i "1a $line" "$file"
    elif [ -s "$file" ]; then
        sed -i "1i $line" "$file"
    else
        echo "$line" >"$file"
    fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.h.in' '*.cmake' '*.py' '*.sh' 'CMakeLists.txt' '*/CMakeLists.txt' 'Makefile')

if $check; then
    [ $missing -eq 0 ] || { echo "add-spdx: $missing file(s) above lack the line '$tag' (packaging/add-spdx.sh adds it)" >&2; exit 1; }
else
    echo "add-spdx: the line added to $missing file(s)"
fi
