#!/usr/bin/env bash
# The way into a game in the real window: after the logo and the loading picture the player
# names the company, types the address, hosts, names the session, picks consoles and waits in
# the lobby; a second machine (harness_play, scripted) joins over 127.0.0.1 and picks a region;
# the launch brings the window to the desk. Screen shots of the set-up, the lobby and the desk
# are left beside the sample data.
# Usage: xvfb_network_game.sh GAME_BINARY SAMPLE_DIR HARNESS_PLAY   (inside xvfb-run; 77 = skipped)
GAME=$1 SAMPLE=$2 PLAY=$3
. "$(dirname "$0")/xvfb_common.sh"
need import
shots=$(dirname "$SAMPLE")

near() {  # near X Y R G B: the pixel is within 40 of that colour in each channel
  read -r r g b <<<"$(pixel "$1" "$2")"
  [ -n "${r:-}" ] || return 1
  for d in $((r - $3)) $((g - $4)) $((b - $5)); do [ "${d#-}" -le 40 ] || return 1; done
}
# Waits up to $1 tenths of a second for a check to hold.
wait_for() {
  local n=$1; shift
  for _ in $(seq "$n"); do "$@" && return 0; kill -0 "$pid" 2>/dev/null || return 1; sleep 0.1; done
  return 1
}
# The game reads the buttons once a frame: each press is held for a few frames.
press() { xdotool mousemove "$1" "$2"; sleep 0.15; xdotool mousedown 1; sleep 0.2; }
click() { press "$1" "$2"; xdotool mouseup 1; sleep 0.3; }
# Clicks into a field, clears its text and types another.
field() {
  click "$1" "$2"
  for _ in $(seq 24); do xdotool key BackSpace; done
  xdotool type --delay 40 "$3"
  sleep 0.3
}
# The set-up screens' OK button, and the panel's field beside it.
ok_face() { near 735 530 150 70 150; }
panel() { near 240 300 35 45 75; }

cd "$SAMPLE" || exit 1
joiner=
trap '[ -n "$joiner" ] && kill -9 "$joiner" 2>/dev/null; rm -rf "$work"' EXIT
start_game
xdotool windowfocus "$win" 2>/dev/null
wait_for 400 ok_face || fail "no set-up screen after the logo (pixel $(pixel 735 530))"
field 300 180 "Xvfb Co"
field 360 435 "127.0.0.1:0"
import -window root "$shots/xvfb_setup.png" 2>/dev/null
click 735 540
# The session's name screen: its OK hosts and prints the bound address.
sleep 1
click 735 540
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*hosting the session ".*" at [0-9.]*:\([0-9]*\)$/\1/p' "$work/stderr" | tail -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the host printed no address"
# Consoles, then confirm: the lobby.
sleep 1
press 150 169; xdotool mouseup 1; sleep 0.3
click 735 540

# The second machine joins and waits in the lobby for the launch.
jhome=$work/joiner
mkdir -p "$jhome"
cat larkmoor.ini >"$jhome/larkmoor.ini"
echo "NetTimeout=3000" >>"$jhome/larkmoor.ini"
cat >"$work/join.txt" <<EOF
field 300 180 Joiner
field 360 435 127.0.0.1:$port
click 268 524
click 735 540
wait-screen RezoSessionListScreen
wait-sessions 1
click 300 176
click 735 540
wait-screen RezoZoneScreen
press 150 154
click 735 540
wait-screen RezoPlayersScreen
wait-screen VirtualDeskScreen 60000
frames 30
end
EOF
"$PLAY" --ini "$jhome/larkmoor.ini" --home "$jhome" --time 1000 "$work/join.txt" >"$work/joiner.out" 2>"$work/joiner.err" &
joiner=$!
for _ in $(seq 300); do grep -q 'screen RezoPlayersScreen' "$work/joiner.out" && break; sleep 0.1; done
grep -q 'screen RezoPlayersScreen' "$work/joiner.out" || { cat "$work/joiner.out" "$work/joiner.err"; fail "the second machine did not reach the lobby"; }
# The lobby lists both; its launch is enabled from two rows on.
sleep 1
import -window root "$shots/xvfb_lobby.png" 2>/dev/null
click 735 540
# The desk: its wooden floor and green wall where the lobby's panel was.
desk() { near 240 470 135 97 57 && near 600 100 82 109 106; }
wait_for 600 desk || fail "the launch did not reach the desk (pixel $(pixel 240 300))"
sleep 1
import -window root "$shots/xvfb_desk.png" 2>/dev/null
wait "$joiner"
jrc=$?
joiner=
grep -q 'screen VirtualDeskScreen' "$work/joiner.out" || { cat "$work/joiner.out"; fail "the second machine did not reach the desk"; }
[ "$jrc" -eq 0 ] || { cat "$work/joiner.out" "$work/joiner.err"; fail "the second machine ended with $jrc"; }
stop_game
