#!/usr/bin/env bash
# Whole-process time of `vantorra content check` on data_bench's generated pack (10,000 items and
# 1,000 stages): start, read, parse, both passes, Setup, the summary and exit. Prints the median of
# RUNS runs (default 3) beside the goal. Every run gets its own data, home and XDG folders, so the
# player's own data is never touched.
#   bench/content_check_bench.sh [BUILD_DIR]    (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${RUNS:-3}
goal_ms=100
for program in "$build/bench/data_bench" "$build/src/cli/vantorra"; do
    [[ -x $program ]] || { echo "content_check_bench: $program is not built" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build/bench/data_bench" --write-pack="$scratch/pack" >/dev/null
mkdir -p "$scratch/home" "$scratch/xdg" "$scratch/data"
times=()
for ((run = 0; run < runs; ++run)); do
    start=$(date +%s%N)
    HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg" \
        "$build/src/cli/vantorra" --data-dir "$scratch/data" content check "$scratch/pack" \
        >"$scratch/out" 2>&1 || { cat "$scratch/out" >&2; echo "content_check_bench: the check failed" >&2; exit 1; }
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
printf 'content_check_bench: vantorra content check of the data_bench pack: %d.%03d ms median of %d runs (%s us), goal under %d ms\n' \
    $((median / 1000)) $((median % 1000)) "$runs" "${times[*]}" "$goal_ms"
