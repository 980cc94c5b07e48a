#!/usr/bin/env bash
# A real window under Xvfb: titled "Larkmoor", 800x600 after Alt+Enter, ends with 0 on SIGTERM.
# Usage: xvfb_window.sh GAME_BINARY SAMPLE_DIR   (run inside xvfb-run)
set -u
game=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/config" "$work/share" && chmod 700 "$work/run"
export HOME=$work XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
# Mesa's software GL driver is unloaded at exit, so its allocations cannot be told from ours here;
# leaks are checked by the tests on SDL's dummy driver.
export ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*"; cat "$work/stderr" 2>/dev/null; kill -9 "$pid" 2>/dev/null; exit 1; }
window() { xdotool search --name '^Larkmoor$' 2>/dev/null | head -1; }
size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

cd "$sample" || exit 1
"$game" 2>"$work/stderr" &
pid=$!
w=
for _ in $(seq 300); do w=$(window); [ -n "$w" ] && break; sleep 0.1; done
[ -n "$w" ] || fail "no window titled Larkmoor"
[ "$(xdotool getwindowname "$w")" = Larkmoor ] || fail "wrong title"

xdotool windowfocus "$w" 2>/dev/null
xdotool key alt+Return
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the game ended after Alt+Enter"
w=$(window)
[ -n "$w" ] || fail "no window after Alt+Enter"
[ "$(size "$w")" = 800x600 ] || fail "window is $(size "$w"), not 800x600"

kill -TERM "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "PASS"
