#!/usr/bin/env bash
# Remakes the manage scene's screenshots (docs/screens/manage-*.png) at 720x1280 and 1280x720 by
# playing manage-screens.script headless on a fresh data directory. Run from anywhere:
#   docs/screens/manage-screens.sh [path/to/vantorra]      (default: build/src/cli/vantorra)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
cd "$root"
for size in 720x1280 1280x720; do
    data="$(mktemp -d)"
    script="$data/manage-screens.script"
    sed "s/SIZE/$size/g" docs/screens/manage-screens.script > "$script"
    "$vantorra" play --headless --size "$size" --data-dir "$data" --script "$script" > /dev/null
    rm -rf "$data"
done
