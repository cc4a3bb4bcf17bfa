#!/usr/bin/env bash
# Remakes the German and Japanese screenshots (docs/screens/lang-*.png) by playing
# language-screens.script headless with --language. Run from anywhere:
#   docs/screens/language-screens.sh [path/to/vantorra [OUT]]   (default: build/src/cli/vantorra,
#                                                    docs/screens)
# The run is seeded (--seed 1): two runs give the same pictures byte for byte.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
out="${2:-docs/screens}"
cd "$root"
mkdir -p "$out"
for language in DEU JPN; do
    data="$(mktemp -d)"
    script="$data/language-screens.script"
    sed -e "s/LANG/$language/g" -e "s|docs/screens/|$out/|" docs/screens/language-screens.script > "$script"
    XDG_DATA_HOME="$data/home" HOME="$data/home" \
        "$vantorra" play --headless --seed 1 --size 1280x720 --language "$language" --data-dir "$data" \
        --script "$script" > /dev/null
    rm -rf "$data"
done
