#!/bin/sh
# How long each kind of run takes to end after SIGTERM and after SIGINT (the goal: under a
# second): a headless play in its --frames, the service console waiting on stdin, a battle series,
# a balance run with workers, and, where Xvfb is installed, a window played freely, a window
# script's wait and a maker's --watch window run. Everything runs in a scratch folder of its own;
# the player's data directory is not touched.
#   bench/stop_after_signal.sh build/src/cli/vantorra
set -u
bin=$(realpath "${1:?usage: stop_after_signal.sh PATH/TO/vantorra}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantorra-stop-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/xdg"
mkdir -p "$HOME"
printf 'wait 86400s\n' >"$scratch/long.script"

now_ms() { date +%s%3N; }

# measure NAME SIGNAL [NAME=VALUE...] -- ARGS...: starts the run, gives it 2 s to get going, sends
# the signal to it alone, prints the milliseconds until it exits and what it said.
measure() {
    name=$1 signal=$2
    shift 2
    data="$scratch/data-$(now_ms)"
    mkdir -p "$data"
    env_args=""
    while [ "$1" != "--" ]; do env_args="$env_args $1"; shift; done
    shift
    # stdin stays open (sleep holds the pipe) so the console waits on it.
    (sleep 60 | env $env_args "$bin" --quiet --data-dir "$data" "$@" >/dev/null 2>"$data/err") &
    sleep 2
    # The oldest: the run itself, not one of its workers.
    pid=$(pgrep -o -f -- "--data-dir $data ")
    if [ -z "$pid" ]; then
        printf '%-40s %-5s ended before the signal\n' "$name" "$signal"
        return
    fi
    start=$(now_ms)
    kill -s "$signal" "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
    end=$(now_ms)
    printf '%-40s %-5s %5d ms  %s\n' "$name" "$signal" $((end - start)) \
        "$(grep -o 'stopped by SIG[A-Z]*' "$data/err" | head -1)"
}

# A display of our own, on a number Xvfb picks (it writes it once it takes connections).
display=""
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
    for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
    [ -s "$scratch/display" ] && display=":$(cat "$scratch/display")"
fi

for signal in TERM INT; do
    measure "play --headless --frames 1000000" $signal -- \
        play --headless --frames 1000000 --script "$scratch/long.script"
    measure "service console waiting on stdin" $signal -- service --fast-password-hash
    measure "battle --runs 1000" $signal -- battle --stage STAGE_1_1 --runs 1000
    measure "balance --campaign --jobs 4" $signal -- balance --campaign --players 64 --jobs 4
    if [ -n "$display" ]; then
        measure "window, played freely (Xvfb)" $signal DISPLAY=$display -- play
        measure "window script's wait (Xvfb)" $signal DISPLAY=$display -- \
            play --script "$scratch/long.script"
        measure "maker --watch window script (Xvfb)" $signal DISPLAY=$display -- \
            play --maker --watch --script "$scratch/long.script"
    fi
done

