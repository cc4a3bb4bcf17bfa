#!/usr/bin/env bash
# Remakes the pictures of a hero choosing its target (docs/screens/battle-choosing-*.png) at
# 1280x720, 720x1280 and 450x800 by playing battle-choosing.script headless on a fresh data
# directory. Run from anywhere:
#   docs/screens/battle-choosing.sh [path/to/vantorra]      (default: build/src/cli/vantorra)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
cd "$root"
for size in 1280x720 720x1280 450x800; do
    data="$(mktemp -d)"
    script="$data/battle-choosing.script"
    sed "s/SIZE/$size/g" docs/screens/battle-choosing.script > "$script"
    "$vantorra" play --headless --size "$size" --data-dir "$data" --script "$script" > /dev/null
    rm -rf "$data"
done
