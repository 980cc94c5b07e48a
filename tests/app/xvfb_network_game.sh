#!/usr/bin/env bash
# The way into a game in the real window (host_to_desk in xvfb_common.sh): set-up, hosting,
# the lobby with a second machine joining over 127.0.0.1, the launch to the desk. Screen shots of
# the set-up, the lobby and the desk are left beside the sample data.
# Usage: xvfb_network_game.sh GAME_BINARY SAMPLE_DIR HARNESS_PLAY   (under xvfb_own.sh; 77 = skipped)
GAME=$1 SAMPLE=$2 PLAY=$3
. "$(dirname "$0")/xvfb_common.sh"
need import
shots=$(dirname "$SAMPLE")

picture() { import -window root "$shots/xvfb_$1.png" 2>/dev/null; }

host_to_desk "Xvfb Co"
wait "$joiner"
jrc=$?
joiner=
grep -q 'screen VirtualDeskScreen' "$work/joiner.out" || { cat "$work/joiner.out"; fail "the second machine did not reach the desk"; }
[ "$jrc" -eq 0 ] || { cat "$work/joiner.out" "$work/joiner.err"; fail "the second machine ended with $jrc"; }
stop_game
