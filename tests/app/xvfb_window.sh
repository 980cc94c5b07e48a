#!/usr/bin/env bash
# A real window under Xvfb: titled "Larkmoor", 800x600 after Alt+Enter, ends with 0 on SIGTERM.
# Usage: xvfb_window.sh GAME_BINARY SAMPLE_DIR   (run under xvfb_own.sh)
GAME=$1 SAMPLE=$2
. "$(dirname "$0")/xvfb_common.sh"
size() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

start_game
[ "$(xdotool getwindowname "$win")" = Larkmoor ] || fail "wrong title"
xdotool windowfocus "$win" 2>/dev/null
xdotool key alt+Return
# The switch re-creates the window; a loaded machine may take a few seconds.
# A window found may be gone by the next look: its size is read once and kept.
win= seen=
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || fail "the game ended after Alt+Enter"
  win=$(window)
  [ -n "$win" ] && seen=$(size "$win") && [ "$seen" = 800x600 ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "no window after Alt+Enter"
[ "$seen" = 800x600 ] || fail "window is $seen, not 800x600"
stop_game
