#!/usr/bin/env bash
# Peak resident memory of the game in a real window (under Xvfb), through login -> manage ->
# battle: a first start (a new guest) and a returning player's start (the stored token), three
# runs each, the median printed beside the goal (150 MB). Every run has its own scratch data,
# home and cache directories; nothing touches the player's own. Run from anywhere:
#   bench/window_memory.sh [path/to/vantorra]      (default: build/src/cli/vantorra)
# Needs Debian's xvfb (xvfb-run) and time (/usr/bin/time).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vantorra="${1:-$root/build/src/cli/vantorra}"
goal_mb=150
for tool in xvfb-run /usr/bin/time; do
    if ! command -v "$tool" > /dev/null; then
        echo "window_memory: $tool is missing (apt-get install xvfb time)" >&2
        exit 2
    fi
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The journey after the start: the heroes tab, the first stage, a battle on auto at double speed.
journey='wait 3
click Canvas/Nav/Heroes
wait 2
click Canvas/Nav/Stages
wait 2
click Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1
wait 2
click Canvas/Body/Preparation/Helpers/Start
wait 8s
click BattleCanvas/TopBar/AutoPlay
click BattleCanvas/TopBar/SpeedMultiply
wait 20s'
printf 'wait 2s\nclick Canvas/ClickStart\nwait 2\nclick Canvas/LoginDialog/Guest\nwait 2\ntype Overlay/InputDialog/Card/Input Aria\nclick Overlay/InputDialog/Card/Buttons/Ok\n%s\n' \
    "$journey" > "$scratch/first.script"
printf 'wait 2s\nclick Canvas/ClickStart\n%s\n' "$journey" > "$scratch/returning.script"

# Peak resident kilobytes of one windowed run of SCRIPT over DATA (a fresh cache each time, so
# the GL driver compiles its shaders as on a player's first start).
peak_kb() {
    local script="$1" data="$2" run="$scratch/run"
    rm -rf "$run"
    mkdir -p "$run/home" "$run/xdg" "$run/cache"
    if ! HOME="$run/home" XDG_DATA_HOME="$run/xdg" XDG_CACHE_HOME="$run/cache" \
        xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -v -o "$run/time.txt" \
        "$vantorra" play --size 1280x720 --data-dir "$data" --script "$script" \
        > "$run/out.txt" 2>&1; then
        echo "window_memory: the run of $(basename "$script") failed:" >&2
        tail -5 "$run/out.txt" >&2
        exit 1
    fi
    awk -F': ' '/Maximum resident set size/ {print $2}' "$run/time.txt"
}

median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

first=() returning=()
for i in 1 2 3; do
    data="$scratch/data$i"
    mkdir -p "$data"
    first+=("$(peak_kb "$scratch/first.script" "$data")")
    returning+=("$(peak_kb "$scratch/returning.script" "$data")")
done
for kind in first returning; do
    declare -n runs="$kind"
    kb="$(median "${runs[@]}")"
    printf 'window peak memory, %-9s start -> manage -> battle: %6.1f MB median of %s kB (goal <= %d MB)\n' \
        "$kind" "$(echo "$kb / 1024" | bc -l)" "${runs[*]}" "$goal_mb"
done
