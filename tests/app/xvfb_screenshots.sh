#!/usr/bin/env bash
# Pictures of the real window for a reviewer to look at, taken the way a player gets there: the
# set-up and the lobby (a second machine, harness_play, joins and leaves at the launch), the desk,
# the candidate list while hiring, the office with staff at work and one of them selected, the
# world map, a store with its shoppers, the product design screen, overview and a slot, the
# finance charts and a form, the marketing, the inbox and a mail, the competitor network and a
# company's site, the main menu; then, as a player who joins a game another machine hosts, the
# set-up with joining chosen, the list of sessions with one chosen, and once the game runs the
# main menu, whose options this machine does not offer, with the pointer on them.
# Not a test: it checks only that the set-up and the desk came. Who can be hired depends on the
# game's market, drawn anew each run, so the office's pictures differ from run to run, and the
# store's shelves stay empty until the distribution staff's work has stocked them, months in.
# The office is scrolled by holding the pointer at its edges, about a pixel a millisecond, so
# its views can be some pixels off.
# Usage: tests/app/xvfb_own.sh tests/app/xvfb_screenshots.sh GAME SAMPLE_DIR HARNESS_PLAY OUT_DIR
GAME=$1 SAMPLE=$2 PLAY=$3 OUT=$4
. "$(dirname "$0")/xvfb_common.sh"
need import
mkdir -p "$OUT" || exit 1

# The pointer out of the way, a moment for the frame, then the picture.
shot() {
  xdotool mousemove "${2:-790}" "${3:-300}"
  sleep 0.8
  import -window root "$OUT/$1.png" 2>/dev/null || fail "no picture $1"
  echo "shot $OUT/$1.png"
}
# Holds the pointer on an office edge for a time (seconds): left, right, up or down.
scroll() {
  case $1 in
    left) xdotool mousemove 1 100 ;; right) xdotool mousemove 785 200 ;;
    up) xdotool mousemove 400 10 ;; down) xdotool mousemove 200 596 ;;
  esac
  sleep "$2"
  xdotool mousemove 400 300
  sleep 0.3
}
# The office's side-panel strip: candidates (list); on the open panel OK hires the one shown,
# and when the market has nobody for the post only Cancel is there. The first card shown is
# the candidate list's picture.
listed=
candidates() { click 435 573; sleep 1.5; }
hire_open() {
  if near 705 540 172 68 65; then
    [ -n "$listed" ] || { shot hiring_candidates 440 590; listed=1; }
    click 716 548
  else
    click 752 548
  fi
  sleep 1.2
}
hire() { click "$1" "$2"; sleep 0.4; candidates; hire_open; }

# The set-up, the lobby and the desk as host_to_desk reaches them.
picture() {
  case $1 in
    desk) shot desk 790 590 ;;
    *) shot "$1" ;;
  esac
}

host_to_desk "Lark Labs"
wait "$joiner"
joiner=

# Premises 1, over the research room: its four stations, each given a candidate if the market
# has one.
click 115 250
sleep 2
scroll left 0.8
scroll down 0.35
hire 225 215
hire 420 120
hire 675 245
hire 483 340

# Premises 2, over the marketing room: its two stations, then four more added beside the first
# (each new one is highlighted as it is placed) and staffed.
click 20 395
sleep 1.5
scroll left 0.8
scroll down 0.35
hire 405 100
hire 660 230
for _ in 1 2 3 4; do
  # The first station's right-hand table: its seated figure would take the click instead.
  click 470 125; sleep 0.4
  click 523 573; sleep 1.2
  candidates; hire_open
done
# The figure of the second station selected (its ring and the info bar), then the view moved
# over the added stations.
sleep 1
click 660 275
scroll up 0.12
scroll left 0.15
shot office_staff_selected 420 470
click 400 520
shot office_staff 420 470

# The product launched from the open space's product panel.
click 20 475
sleep 1.5
click 523 573
sleep 1.5
click 448 305
sleep 0.5
shot office_product_panel 560 480
click 716 548
sleep 1.5
click 20 578
sleep 1.5

# The world map from the desk, then the starting region's store.
click 460 250
sleep 2.5
shot world_map 790 590
click 370 225
sleep 3
shot store_shoppers 790 300

# The product design: the overview, then the first slot's page.
click 20 578
sleep 1.5
click 585 350
sleep 3
shot product_design_overview
click 435 97
sleep 1.5
shot product_design_slot

# The slot's page closed with its OK, back to the desk; the finance charts from the desk's
# ledger, the investors' form (the part still held a full gauge) and its cancel; the marketing
# screen from the poster.
click 719 548
sleep 1
click 20 578
sleep 1.5
click 307 262
sleep 2
shot finance_charts
click 480 585
sleep 1.5
shot finance_investors_form
click 757 550
sleep 1.5
click 20 578
sleep 1.5
click 40 270
sleep 2
shot marketing
click 20 578
sleep 1.5

# The inbox from the tray, its newest mail and the next in the reader, the competitor network
# with a region's tab chosen, and the first company's web site.
click 215 385
sleep 2
shot inbox
click 300 193
sleep 2
shot reader_newest_mail
# The reader's next mail down the list: at the start, the research report of the product line.
click 283 44
sleep 2
shot reader_next_mail
click 205 18
sleep 2
click 357 146
sleep 1
shot network_region_tab
click 247 248
sleep 2
shot company_site
click 20 578
sleep 1.5

# The main menu from the notebook, and back to the desk.
click 458 460
sleep 1.5
shot main_menu
click 400 260
sleep 1.5

stop_game

# A player who joins: a second machine (harness_play) hosts, and the window types its address,
# chooses to join, picks the session from the list and a region; the host launches once both
# are in the lobby and stays in the game (waiting for a screen it never opens) while the window
# opens the main menu.
host_home=$work/host
mkdir -p "$host_home"
cat larkmoor.ini >"$host_home/larkmoor.ini"
cat >"$work/host.txt" <<EOF
field 300 180 Hostco
field 360 435 127.0.0.1:0
click 735 540
wait-screen RezoSessionScreen
click 735 540
wait-screen SelecProdScreen
port
press 150 169
click 735 540
wait-screen RezoPlayersScreen
wait-players 2 60000
frames 60
click 735 540
wait-screen VirtualDeskScreen 60000
wait-screen MainMenuScreen 30000
end
EOF
"$PLAY" --ini "$host_home/larkmoor.ini" --home "$host_home" --time 1000 "$work/host.txt" >"$work/host.out" 2>"$work/host.err" &
host=$!
trap '[ -n "$host" ] && kill -9 "$host" 2>/dev/null; rm -rf "$work"' EXIT
hport=
for _ in $(seq 300); do
  hport=$(sed -n 's/.*port \([0-9][0-9]*\)$/\1/p' "$work/host.out" | tail -1)
  [ -n "$hport" ] && break
  sleep 0.1
done
[ -n "$hport" ] || { cat "$work/host.out" "$work/host.err"; fail "the hosting machine printed no port"; }
start_game
xdotool windowfocus "$win" 2>/dev/null
wait_for 400 ok_face || fail "no set-up screen after the logo (pixel $(pixel 735 530))"
field 300 180 "Joiner Co"
field 360 435 "127.0.0.1:$hport"
click 268 524
shot setup_join_chosen
click 735 540
sleep 2
click 300 176
shot session_list_chosen
click 735 540
sleep 2
press 150 154; xdotool mouseup 1; sleep 0.3
click 735 540
wait_for 600 desk || fail "the host's launch did not reach the desk (pixel $(pixel 240 300))"
sleep 1
click 458 460
sleep 1.5
shot main_menu_joined 400 420
kill -9 "$host" 2>/dev/null
wait "$host" 2>/dev/null
host=
stop_game
