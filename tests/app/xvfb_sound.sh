#!/usr/bin/env bash
# The real binary on a copy of the data whose "sound.src" is 5 bytes long: past the logo the
# loading screen names the file on one line of stderr, and SIGTERM ends the game with 0.
# Usage: xvfb_sound.sh GAME_BINARY SAMPLE_DIR   (run under xvfb_own.sh; 77 = skipped)
GAME=$1 SAMPLE=$2
. "$(dirname "$0")/xvfb_common.sh"

copy=$work/sample
mkdir -p "$copy/data"
for f in "$SAMPLE"/data/*; do ln -s "$f" "$copy/data/"; done
printf '\001\002\003\004\005' >"$copy/data/sound.src"
sed "s#$SAMPLE/data/#$copy/data/#g" "$SAMPLE/larkmoor.ini" >"$copy/larkmoor.ini"
SAMPLE=$copy

start_game
seen=
for _ in $(seq 300); do grep -q 'sound\.src' "$work/stderr" && { seen=1; break; }; sleep 0.1; done
[ -n "$seen" ] || fail "no line named sound.src after the logo"
sleep 0.5
[ "$(grep -c 'sound\.src' "$work/stderr")" -eq 1 ] || fail "sound.src was named more than once"
stop_game
