#!/usr/bin/env bash
# Remakes the pictures drawn without the art set (docs/screens/*-fallback.png) at 1280x720 and
# 720x1280 by playing fallback-screens.script headless on a fresh data directory, with
# VANTORRA_ART_WESNOTH (and the sounds' root) pointed at a folder that does not exist. Run from
# anywhere:
#   docs/screens/fallback-screens.sh [path/to/vantorra [OUT]]   (default: build/src/cli/vantorra,
#                                                    docs/screens)
# The run is seeded (--seed 1): two runs give the same pictures byte for byte.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
out="${2:-docs/screens}"
cd "$root"
mkdir -p "$out"
for size in 1280x720 720x1280; do
    data="$(mktemp -d)"
    script="$data/fallback-screens.script"
    sed -e "s/SIZE/$size/g" -e "s|docs/screens/|$out/|" docs/screens/fallback-screens.script > "$script"
    VANTORRA_ART_WESNOTH="$data/no-art" VANTORRA_SOUNDS_WESNOTH="$data/no-art" \
        XDG_DATA_HOME="$data/home" HOME="$data/home" \
        "$vantorra" play --headless --seed 1 --size "$size" --data-dir "$data/game" \
        --script "$script" > /dev/null
    rm -rf "$data"
done
