# Helpers for end-to-end tests: the real game in a real window under Xvfb, driven with xdotool.
# A test sources this file with GAME set to the game's binary and PICTURES to the pictures folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

export DBUS_SESSION_BUS_ADDRESS=disabled:
export LC_ALL=C.UTF-8

WORK=$(mktemp -d /tmp/tavolen-e2e.XXXXXX)
XVFB_PIDS=()
GAME_PIDS=()
# Commands run at the end, after the games have been ended and before the displays go.
CLEANUP_HOOKS=()

cleanup() {
  local pid hook
  for pid in "${GAME_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  sleep 0.2
  for pid in "${GAME_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  for hook in "${CLEANUP_HOOKS[@]}"; do "$hook" || true; done
  # The next test may take the same display: the servers must be gone, their abstract sockets with them.
  for pid in "${XVFB_PIDS[@]}"; do end_process "$pid"; done
  if [[ -n "${KEEP_E2E:-}" ]]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts an Xvfb on a free display and exports DISPLAY. With "wm", openbox runs on it too. XVFB_ARGS may
# hold more options for the server.
start_display() {
  # shellcheck disable=SC2086
  launch_xvfb 90 "$WORK/xvfb-${#XVFB_PIDS[@]}.log" ${XVFB_ARGS:-} || fail "no free X display"
  XVFB_PIDS+=("$XVFB_PID")
  if [[ "${1:-}" == wm ]]; then
    openbox >"$WORK/openbox.log" 2>&1 &
    XVFB_PIDS+=($!)
    sleep 0.5
  fi
}

# Makes a working directory for one copy of the game; with "pictures" it holds the game's pictures.
make_game_dir() {
  local dir="$WORK/$1"
  mkdir -p "$dir"
  [[ "${2:-}" == pictures ]] && cp -r "$PICTURES" "$dir/pictures"
  echo "$dir"
}

# Starts the game in a directory (with the command given, "$GAME" by default); sets GAME_PID and WINDOW
# (the id of its visible window titled Tavolen). WINDOW_WAIT gives the seconds to wait for the window.
start_game() {
  local dir=$1
  shift
  [[ $# -gt 0 ]] || set -- "$GAME"
  (cd "$dir" && exec "$@") >"$dir/stdout.log" 2>&1 &
  GAME_PID=$!
  GAME_PIDS+=("$GAME_PID")
  WINDOW=$(timeout "${WINDOW_WAIT:-30}" xdotool search --sync --all --onlyvisible --pid "$GAME_PID" --name '^Tavolen$' \
    2>/dev/null | head -n 1) || fail "no window for the game in $dir"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  sleep 0.3
}

# Fails unless WINDOW is titled Tavolen with a drawing area of 840x640 and the game in $1 has begun its
# Log.txt.
check_game_window() {
  local dir=$1 geometry
  [[ $(xdotool getwindowname "$WINDOW") == Tavolen ]] || fail "window title is $(xdotool getwindowname "$WINDOW")"
  geometry=$(xwininfo -id "$WINDOW")
  grep -q "Width: 840" <<<"$geometry" || fail "window width: $geometry"
  grep -q "Height: 640" <<<"$geometry" || fail "window height: $geometry"
  grep -q "first frame presented at" "$dir/Log.txt" || fail "Log.txt was not begun: $(cat "$dir/Log.txt")"
}

# Screenshots both copies of a network match into $WORK/<name>_client.png and <name>_server.png and fails
# unless their boards hold the same discs. Prints the board. The test defines use_client and use_server,
# which make WINDOW (and DISPLAY) those of the copy named.
same_boards() {
  local name=$1 client server
  use_client
  screenshot "$WORK/${name}_client.png"
  use_server
  screenshot "$WORK/${name}_server.png"
  client=$(board_cells "$WORK/${name}_client.png")
  server=$(board_cells "$WORK/${name}_server.png")
  [[ "$client" == "$server" ]] || fail "$name: the boards differ: client $client, server $server"
  echo "$client"
}

# Waits until WINDOW has the keyboard focus, giving it the focus again and again: the game stands still
# while its window lacks the focus.
ensure_focus() {
  for _ in $(seq 50); do
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$WINDOW" ]] && return 0
    xdotool windowactivate "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW" 2>/dev/null || true
    sleep 0.1
  done
  fail "the game's window on $DISPLAY does not get the focus"
}

readonly GAME_PORT=50091

# Prints the inode of every socket that listens on the game's port.
listening_inodes() {
  local hex
  hex=$(printf '%04X' "$GAME_PORT")
  awk -v port=":$hex" '$2 ~ port"$" && $4 == "0A" { print $10 }' /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# Prints the 64 cells of a screenshot's board row by row: D for a dark (Black) disc, L for a light
# (White) one, . for none. Only the discs count: the hints and the marker are not compared.
board_cells() {
  local format="" column row
  for row in 0 1 2 3 4 5 6 7; do
    for column in 0 1 2 3 4 5 6 7; do
      format+="%[fx:int(255*p{$((84 + 68 * column + 15)),$((79 + 68 * row - 12))}.intensity)] "
    done
  done
  convert "$1" -format "$format" info: |
    awk '{ for (i = 1; i <= NF; ++i) printf "%s", ($i > 200 ? "L" : ($i < 60 ? "D" : ".")); print "" }'
}


# Clicks at (x, y) in the game window's client area, holding the button about 100 ms.
click_at() {
  xdotool mousemove --window "$WINDOW" "$1" "$2"
  sleep 0.05
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}

# Clicks the middle of a board cell (in a window scaled by SCALE, 1 by default).
click_cell() { click_at $(((84 + 68 * $1) * ${SCALE:-1})) $(((79 + 68 * $2) * ${SCALE:-1})); }

# Saves the game window's client area as a PNG.
screenshot() {
  sleep 0.1
  import -window "$WINDOW" "$1"
}


# Screenshots WINDOW's client area into the path given, then runs the check that follows with the path
# appended. Result: the check's. With await: waits until the window shows what the check looks for.
shot_shows() {
  local shot=$1
  shift
  import -window "$WINDOW" "$shot" 2>/dev/null && "$@" "$shot"
}

# Result: success when menu_state of the screenshot (the last argument) is the state given first.
menu_is() { [[ $(menu_state "$2") == "$1" ]]; }

# Result: success when the screenshot shows a disc of the brightness wanted, dark or light, on the cell
# (column, row) given first.
disc_on() {
  local column=$1 row=$2 wanted=$3 value
  value=$(disc_brightness "$4" "$column" "$row")
  if [[ "$wanted" == dark ]]; then ((value < 90)); else ((value > 150)); fi
}

# Presses Esc and waits until the quit box shows; its screenshot goes to the path given.
ask_to_quit() {
  press Escape
  await shot_shows "$1" question_box_shown || fail "no quit box after Esc"
}

# Prints how many nearly white pixels (text) the region WxH+X+Y of a screenshot holds.
white_pixels() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 90% -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Prints what a screenshot of the title screen or a menu shows: "prompt" when a line of text stands at
# (240, 240), then the y of each "→" at x 240 (300, 360 or 420, give or take the menus' one pixel).
# The title screen is "prompt", the mode menu with its cursor on the first item "300", the turn-order
# and role menus so "prompt 300"; the board screen shows none of these.
menu_state() {
  local state=() y
  (( $(white_pixels "$1" 480x32+240+240) > 1000 )) && state+=(prompt)
  for y in 300 360 420; do
    (( $(white_pixels "$1" "32x32+240+$y") > 40 )) && state+=("$y")
  done
  echo "${state[*]}"
}

# Prints the brightness of a disc on a cell, sampled off the cell's centre, clear of the hint dot (in a
# window scaled by SCALE).
disc_brightness() {
  brightness "$1" $(((84 + 68 * $2 + 15) * ${SCALE:-1})) $(((79 + 68 * $3 - 12) * ${SCALE:-1}))
}

# Waits up to 10 s for a child process to end and sets EXIT_STATUS to its exit status.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
  EXIT_STATUS=0
  wait "$1" || EXIT_STATUS=$?
}

# The game whose window is WINDOW quits: Esc, then Yes on the quit box; it must end with status 0.
# $1: its process id.
# Result: success when the top left corner of the screenshot (the last argument) differs from that of
# the screenshot before (the first) by a notice such as "切断しました"; sets notice_pixels.
notice_shown() {
  convert "$1" -crop 120x18+0+16 +repage "$WORK/corner_before.png"
  convert "$2" -crop 120x18+0+16 +repage "$WORK/corner_after.png"
  notice_pixels=$(compare -metric AE "$WORK/corner_before.png" "$WORK/corner_after.png" null: 2>&1 || true)
  notice_pixels=${notice_pixels%% *}
  ((notice_pixels > 50))
}

# Result: success when the board of the screenshot (the last argument) is the one given first, as
# board_cells prints it.
board_is() { [[ $(board_cells "$2") == "$1" ]]; }

# Result: success when the board of the screenshot (the last argument) has a disc on (column, row).
cell_taken() { [[ $(board_cells "$3" | cut -c $(($2 * 8 + $1 + 1))) != . ]]; }

# Starts two displays, SERVER_DISPLAY and CLIENT_DISPLAY, and on the first the game in a folder of its own
# (server_dir), through the menus to Server, where it listens and waits for its client; sets SERVER_PID
# and SERVER_WINDOW and leaves DISPLAY on the server's.
start_waiting_server() {
  start_display
  SERVER_DISPLAY=$DISPLAY
  start_display
  CLIENT_DISPLAY=$DISPLAY
  export DISPLAY=$SERVER_DISPLAY
  server_dir=$(make_game_dir server pictures)
  start_game "$server_dir"
  SERVER_PID=$GAME_PID
  SERVER_WINDOW=$WINDOW
  ensure_focus
  press Return       # the title
  press Up Return    # the cursor wraps from HUMAN VS COM to Net Battle
  press Down Return  # Server: listens and waits for the client
}

# Starts the game on CLIENT_DISPLAY in a folder of its own (client_dir) whose IP.dat names the address
# given, through the menus to Cliant, and waits for its opening board; sets CLIENT_PID and CLIENT_WINDOW.
start_client() {
  export DISPLAY=$CLIENT_DISPLAY
  client_dir=$(make_game_dir client pictures)
  printf '%s\r\n' "$1" >"$client_dir/IP.dat"
  start_game "$client_dir"
  CLIENT_PID=$GAME_PID
  CLIENT_WINDOW=$WINDOW
  ensure_focus
  press Return     # the title
  press Up Return  # Net Battle
  press Return     # Cliant
  await shot_shows "$WORK/client_start.png" board_is "...........................LD......DL..........................." ||
    fail "the client did not reach the board"
}

# Prints which copies of a network match show a disc on (column, row): "client server", one of them, or
# "neither". The test defines use_client and use_server, as for same_boards.
boards_showing() {
  local shown=""
  use_client
  shot_shows "$WORK/client_now.png" cell_taken "$1" "$2" && shown+="client "
  use_server
  shot_shows "$WORK/server_now.png" cell_taken "$1" "$2" && shown+="server"
  echo "${shown:-neither}"
}

# Result: success when both copies of a network match show a disc on (column, row).
both_show_disc() { [[ $(boards_showing "$1" "$2") == "client server" ]]; }

# The local player of one copy of a network match clicks a cell; the move travels to the other copy,
# and both boards show it. On a failure it says which boards show the move, followed by what the test's
# own play_failure_details prints (what each side logged, say) when the test defines one.
play() {
  local role=$1 column=$2 row=$3 details=""
  "use_$role"
  click_cell "$column" "$row"
  await both_show_disc "$column" "$row" && return
  declare -F play_failure_details >/dev/null && details="; $(play_failure_details)"
  fail "the move ($column, $row) did not reach both boards (shown on: $(boards_showing "$column" "$row"))$details"
}

# The Server's player quits after its client has gone: Esc and Yes; the Server shows its notice of the
# lost connection and ends after a key, with status 0.
quit_server_after_client() {
  local pid=$1
  import -window "$WINDOW" "$WORK/before_quit_$pid.png"
  ask_to_quit "$WORK/quit-$pid.png"
  press Return
  await shot_shows "$WORK/disconnected_$pid.png" notice_shown "$WORK/before_quit_$pid.png" ||
    fail "no disconnection notice at the top left ($notice_pixels pixels changed)"
  kill -0 "$pid" 2>/dev/null || fail "the server ended without waiting for a key"
  press space
  wait_exit "$pid"
  [[ "$EXIT_STATUS" == 0 ]] || fail "the server ended with status $EXIT_STATUS"
}

quit_game() {
  ask_to_quit "$WORK/quit-$1.png"
  press Return
  wait_exit "$1"
  [[ "$EXIT_STATUS" == 0 ]] || fail "the game ($1) ended with status $EXIT_STATUS"
}

# On the opening board, Black plays (2,3): the White disc on (3,3) must turn and a Black disc stand on
# (2,3). Screenshots before and after go to the two paths given.
play_opening_move() {
  await shot_shows "$1" disc_on 3 3 light || fail "expected a White disc on (3,3) before the move"
  click_cell 2 3
  await shot_shows "$2" disc_on 2 3 dark || fail "no Black disc on (2,3)"
  disc_on 3 3 dark "$2" || fail "the disc on (3,3) did not turn Black"
}

