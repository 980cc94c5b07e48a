#!/usr/bin/env bash
# The game's own cursor under Xvfb: wherever xdotool puts the pointer, a screen shot of the X
# screen shows the arrow there, and nothing where it was before.
# Usage: xvfb_cursor.sh GAME_BINARY SAMPLE_DIR   (run inside xvfb-run)
# Exits 77 (skipped) when xdotool or ImageMagick's import is missing.
set -u
game=$1 sample=$2
for tool in xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/config" "$work/share" && chmod 700 "$work/run"
export HOME=$work XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
# Mesa's software GL driver is unloaded at exit, so its allocations cannot be told from ours here.
export ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*"; cat "$work/stderr" 2>/dev/null; kill -9 "$pid" 2>/dev/null; exit 1; }
window() { xdotool search --name '^Larkmoor$' 2>/dev/null | head -1; }
# The colour of one pixel of the X screen as "r g b", 0..255 each.
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tu1 | awk '{print $1, $2, $3}'
}
white() { read -r r g b <<<"$(pixel "$1" "$2")"; [ "${r:-0}" -ge 200 ] && [ "${g:-0}" -ge 200 ] && [ "${b:-0}" -ge 200 ]; }
black() { read -r r g b <<<"$(pixel "$1" "$2")"; [ -n "${r:-}" ] && [ "$r" -le 40 ] && [ "$g" -le 40 ] && [ "$b" -le 40 ]; }

cd "$sample" || exit 1
"$game" 2>"$work/stderr" &
pid=$!
w=
for _ in $(seq 300); do w=$(window); [ -n "$w" ] && break; sleep 0.1; done
[ -n "$w" ] || fail "no window titled Larkmoor"
xdotool windowfocus "$w" 2>/dev/null

# The arrow's hot spot is its tip; (3, 10) below it lies inside its white body.
check_at() {
  local x=$1 y=$2 ok=
  xdotool mousemove "$x" "$y"
  for _ in $(seq 50); do
    if white $((x + 3)) $((y + 10)) && black $((x - 4)) $((y - 4)); then ok=1; break; fi
    sleep 0.1
    xdotool mousemove "$x" "$y"
  done
  [ -n "$ok" ] || fail "no cursor at $x,$y (pixel $(pixel $((x + 3)) $((y + 10))))"
}
check_at 300 200
check_at 520 410
black 303 210 || fail "the cursor is still drawn at its old place"

kill -TERM "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "PASS"
