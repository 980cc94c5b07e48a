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
