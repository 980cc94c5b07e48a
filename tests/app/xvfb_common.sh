# Shared by the Xvfb tests: a home of the test's own, the game started in the sample data, and
# ways to find its window and read the X screen. Source it with GAME and SAMPLE set.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/config" "$work/share" && chmod 700 "$work/run"
export HOME=$work XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
# Mesa's software GL driver is unloaded at exit, so its allocations cannot be told from ours here;
# leaks are checked by the tests on SDL's dummy driver.
export ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
pid=

fail() { echo "FAIL: $*"; cat "$work/stderr" 2>/dev/null; [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; exit 1; }
need() { command -v "$1" >/dev/null 2>&1 || { echo "SKIP: $1 is missing"; exit 77; }; }
need xdotool
window() { xdotool search --name '^Larkmoor$' 2>/dev/null | head -1; }
# The colour of one pixel of the X screen as "r g b", 0..255 each.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tu1 | awk '{print $1, $2, $3}'
}

# Starts the game and waits for its window; sets pid and win.
start_game() {
  cd "$SAMPLE" || exit 1
  "$GAME" 2>"$work/stderr" &
  pid=$!
  win=
  for _ in $(seq 300); do win=$(window); [ -n "$win" ] && break; sleep 0.1; done
  [ -n "$win" ] || fail "no window titled Larkmoor"
}

# SIGTERM, and the game must end with 0.
stop_game() {
  kill -TERM "$pid"
  wait "$pid"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  echo "PASS"
}

# Driving the window as a player does.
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
# The set-up screens' OK button; the desk's wooden floor and green wall.
ok_face() { near 735 530 150 70 150; }
desk() { near 240 470 135 97 57 && near 600 100 82 109 106; }

# The way into a game: after the logo the player names the company ($1), types the address,
# hosts, names the session, picks consoles and waits in the lobby; a second machine
# (harness_play at $PLAY, scripted) joins over 127.0.0.1 and picks a region; the launch brings
# the window to the desk. Calls `picture setup`, `picture lobby` and `picture desk` (the
# caller's) on the way. The second machine leaves by itself once at the desk: `joiner` holds its
# pid, its output is in $work/joiner.out and $work/joiner.err.
joiner=
host_to_desk() {
  trap '[ -n "$joiner" ] && kill -9 "$joiner" 2>/dev/null; rm -rf "$work"' EXIT
  start_game
  xdotool windowfocus "$win" 2>/dev/null
  wait_for 400 ok_face || fail "no set-up screen after the logo (pixel $(pixel 735 530))"
  field 300 180 "$1"
  field 360 435 "127.0.0.1:0"
  picture setup
  click 735 540
  # The session's name screen: its OK hosts and prints the bound address.
  sleep 1
  click 735 540
  local port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.*hosting the session ".*" at [0-9.]*:\([0-9]*\)$/\1/p' "$work/stderr" | tail -1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the host printed no address"
  # Consoles (their product design has four slots), then confirm: the lobby.
  sleep 1
  press 150 169; xdotool mouseup 1; sleep 0.3
  click 735 540

  local jhome=$work/joiner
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
  picture lobby
  click 735 540
  wait_for 600 desk || fail "the launch did not reach the desk (pixel $(pixel 240 300))"
  sleep 1
  picture desk
}
