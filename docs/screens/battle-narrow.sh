#!/usr/bin/env bash
# Remakes the narrow battle picture (docs/screens/battle-450x800.png) by playing
# battle-narrow.script headless at 450x800 on a fresh data directory. Run from anywhere:
#   docs/screens/battle-narrow.sh [path/to/vantorra [OUT]]   (default: build/src/cli/vantorra,
#                                                    docs/screens)
# The run is seeded (--seed 1): two runs give the same picture byte for byte.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
out="${2:-docs/screens}"
cd "$root"
mkdir -p "$out"
for size in 450x800; do
    data="$(mktemp -d)"
    script="$data/battle-narrow.script"
    sed -e "s/SIZE/$size/g" -e "s|docs/screens/|$out/|" docs/screens/battle-narrow.script > "$script"
    XDG_DATA_HOME="$data/home" HOME="$data/home" \
        "$vantorra" play --headless --seed 1 --size "$size" --data-dir "$data/game" \
        --script "$script" > /dev/null
    rm -rf "$data"
done
