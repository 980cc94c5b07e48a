#!/usr/bin/env bash
# Runs a command under an X server of its own. The server picks a display number no other holds
# and writes it once it takes connections (-displayfd), so tests started together, from this
# tree or another's, never share a server or lose one to another's end.
# Usage: xvfb_own.sh COMMAND ARGS...   (77 = skipped: Xvfb is missing)
set -u
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is missing"; exit 77; }
dir=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/display"
# -noreset: the server stays as it is when its last client goes, so a client that comes just
# then (SDL opens the display again after looking for it) never meets a server starting over.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.err" &
xvfb=$!
# The number comes when the server is ready; one that fails to start closes the pipe unwritten.
n=
read -r -t 30 n <"$dir/display"
if [ -z "$n" ]; then
  echo "FAIL: Xvfb did not start"
  cat "$dir/xvfb.err"
  exit 1
fi
export DISPLAY=":$n"
unset WAYLAND_DISPLAY
"$@"
