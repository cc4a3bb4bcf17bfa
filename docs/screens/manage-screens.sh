#!/usr/bin/env bash
# Remakes the manage scene's screenshots (docs/screens/manage-*.png) at 720x1280 and 1280x720 by
# playing manage-screens.script headless on a fresh data directory. Run from anywhere:
#   docs/screens/manage-screens.sh [path/to/vantorra [OUT]]   (default: build/src/cli/vantorra,
#                                                    docs/screens)
# The run is seeded (--seed 1): two runs give the same pictures byte for byte.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
out="${2:-docs/screens}"
cd "$root"
mkdir -p "$out"
for size in 720x1280 1280x720; do
    data="$(mktemp -d)"
    script="$data/manage-screens.script"
    sed -e "s/SIZE/$size/g" -e "s|docs/screens/|$out/|" docs/screens/manage-screens.script > "$script"
    XDG_DATA_HOME="$data/home" HOME="$data/home" \
        "$vantorra" play --headless --seed 1 --size "$size" --data-dir "$data" --script "$script" > /dev/null
    rm -rf "$data"
done
