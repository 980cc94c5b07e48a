#!/usr/bin/env bash
# The logo video under Xvfb: its flat field fills the window while it plays, then the screens
# that follow it, the loading picture and the network set-up (a panel on a dark night-blue
# field, with the game's cursor), take its place.
# Usage: xvfb_video.sh GAME_BINARY SAMPLE_DIR   (run under xvfb_own.sh; 77 = skipped)
GAME=$1 SAMPLE=$2
. "$(dirname "$0")/xvfb_common.sh"
need import

# The logo's field colour, from the sample data, within MPEG's loss.
logo() { read -r r g b <<<"$(pixel 100 100)"; [ -n "${r:-}" ] && [ "$r" -le 70 ] && [ "$g" -ge 30 ] && [ "$g" -le 100 ] && [ "$b" -ge 120 ]; }
dark() { read -r r g b <<<"$(pixel 100 100)"; [ -n "${r:-}" ] && [ "$r" -le 20 ] && [ "$g" -le 30 ] && [ "$b" -le 60 ]; }

start_game
xdotool mousemove 700 500
seen=
for _ in $(seq 100); do logo && { seen=1; break; }; sleep 0.05; done
[ -n "$seen" ] || fail "the logo video was not seen (pixel $(pixel 100 100))"
import -window root "$(dirname "$SAMPLE")/xvfb_logo.png" 2>/dev/null
after=
for _ in $(seq 200); do dark && { after=1; break; }; sleep 0.1; done
[ -n "$after" ] || fail "the next screen did not follow the video (pixel $(pixel 100 100))"
import -window root "$(dirname "$SAMPLE")/xvfb_after_logo.png" 2>/dev/null
stop_game
