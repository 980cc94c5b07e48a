#!/usr/bin/env bash
# The game's own cursor under Xvfb: wherever xdotool puts the pointer, a screen shot of the X
# screen shows the arrow there, and nothing where it was before.
# Usage: xvfb_cursor.sh GAME_BINARY SAMPLE_DIR   (run under xvfb_own.sh; 77 = skipped)
GAME=$1 SAMPLE=$2
. "$(dirname "$0")/xvfb_common.sh"
need import

white() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "${r:-0}" -ge 200 ] && [ "${g:-0}" -ge 200 ] && [ "${b:-0}" -ge 200 ]; }
black() { read -r r g b <<<"$(pixel "$1" "$2")"; [ -n "${r:-}" ] && [ "$r" -le 40 ] && [ "$g" -le 40 ] && [ "$b" -le 40 ]; }

start_game
xdotool windowfocus "$win" 2>/dev/null

# The arrow's hot spot is its tip; (3, 10) below it lies inside its white body.
check_at() {
  local x=$1 y=$2 ok=
  xdotool mousemove "$x" "$y"
  for _ in $(seq 150); do
    if white $((x + 3)) $((y + 10)) && black $((x - 4)) $((y - 4)); then ok=1; break; fi
    sleep 0.1
    xdotool mousemove "$x" "$y"
  done
  [ -n "$ok" ] || fail "no cursor at $x,$y (pixel $(pixel $((x + 3)) $((y + 10))))"
}
# Both places lie on the set-up screen's dark field, beside its panel.
check_at 120 200
check_at 650 300
black 123 210 || fail "the cursor is still drawn at its old place"

stop_game
