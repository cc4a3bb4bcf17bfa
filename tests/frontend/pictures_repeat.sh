#!/usr/bin/env bash
# Plays the picture scripts of docs/screens/ twice each, into two scratch folders, and fails
# unless both runs drew the same pictures byte for byte (the runs are seeded).
#   pictures_repeat.sh path/to/vantorra WORKDIR SCRIPT.sh...
set -euo pipefail
vantorra="$1"
work="$2"
shift 2
rm -rf "$work"
mkdir -p "$work"
for script in "$@"; do
    name="$(basename "$script" .sh)"
    "$script" "$vantorra" "$work/$name-1" 2>"$work/$name-1.log" &
    "$script" "$vantorra" "$work/$name-2" 2>"$work/$name-2.log" &
done
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
if [ "$failed" != 0 ]; then
    cat "$work"/*.log >&2
    echo "a picture script failed" >&2
    exit 1
fi
for script in "$@"; do
    name="$(basename "$script" .sh)"
    count=0
    for picture in "$work/$name-1"/*.png; do
        count=$((count + 1))
        other="$work/$name-2/$(basename "$picture")"
        if ! cmp -s "$picture" "$other"; then
            echo "$name: $(basename "$picture") differs between two runs" >&2
            failed=1
        fi
    done
    if [ "$count" = 0 ]; then
        echo "$name drew no picture" >&2
        failed=1
    fi
done
[ "$failed" = 0 ] && rm -rf "$work"
exit "$failed"
