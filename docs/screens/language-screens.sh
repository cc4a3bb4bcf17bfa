#!/usr/bin/env bash
# Remakes the German and Japanese screenshots (docs/screens/lang-*.png) by playing
# language-screens.script headless with --language. Run from anywhere:
#   docs/screens/language-screens.sh [path/to/vantorra]      (default: build/src/cli/vantorra)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
cd "$root"
for language in DEU JPN; do
    data="$(mktemp -d)"
    script="$data/language-screens.script"
    sed "s/LANG/$language/g" docs/screens/language-screens.script > "$script"
    "$vantorra" play --headless --size 1280x720 --language "$language" --data-dir "$data" \
        --script "$script" > /dev/null
    rm -rf "$data"
done
