#!/usr/bin/env bash
# Remakes the widget gallery's pictures (docs/screens/gallery-*.png): gallery.script at 1280x720
# and 720x1280, then gallery-states.script (the gallery in use and its dialogs) at 1280x720, each
# headless on a fresh data directory. Run from anywhere:
#   docs/screens/gallery-screens.sh [path/to/vantorra [OUT]]   (default: build/src/cli/vantorra,
#                                                    docs/screens)
# The runs are seeded (--seed 1): two runs give the same pictures byte for byte.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
out="${2:-docs/screens}"
cd "$root"
mkdir -p "$out"
run() {  # SIZE SCRIPT
    local data
    data="$(mktemp -d)"
    sed -e "s/SIZE/$1/g" -e "s|docs/screens/|$out/|" "docs/screens/$2" > "$data/$2"
    XDG_DATA_HOME="$data/home" HOME="$data/home" \
        "$vantorra" play --headless --scene gallery --seed 1 --size "$1" --data-dir "$data/game" \
        --script "$data/$2" > /dev/null
    rm -rf "$data"
}
run 1280x720 gallery.script
run 720x1280 gallery.script
run 1280x720 gallery-states.script
