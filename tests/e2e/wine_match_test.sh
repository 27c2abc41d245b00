#!/usr/bin/env bash
# A network match across systems on one display: the Linux game as the server and the Windows game under
# Wine as the client (IP.dat 127.0.0.1), then the roles swapped. Six moves by mouse; after every move both
# boards show the same discs; then the client quits, the server quits, sees the client gone, and both
# end with status 0. (Under Wine a program's first window comes about ten seconds late while another
# program's window is on the display: Wine's own desktop process starts slowly then. The test waits.)
# The Linux server asks the home router to forward its port: the test runs where nothing can leave the
# machine.
source "$(dirname "$0")/private_network.sh"
if ! enter_private_network "$@"; then
  echo "SKIP: no network namespace of its own can be made here (unshare)"
  exit 77
fi
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"

# Two windows side by side.
SCREEN_SIZE=1760x720 start_display wm
prepare_wine

# Starts the game of a system (linux or windows) in a new folder named after it and its role, moves its
# window to x; sets GAME_PID and WINDOW.
start_copy() {
  local system=$1 role=$2 x=$3 dir
  if [[ "$system" == windows ]]; then
    dir=$(unzip_game "$role-$system")
  else
    dir=$(make_game_dir "$role-$system" pictures)
  fi
  [[ "$role" == client ]] && printf '127.0.0.1\r\n' >"$dir/IP.dat"
  if [[ "$system" == windows ]]; then start_windows_game "$dir"; else start_game "$dir"; fi
  xdotool windowmove --sync "$WINDOW" "$x" 0 2>/dev/null || true
  sleep 0.5
}

use() { WINDOW=${WINDOWS[$1]}; ensure_focus; }

use_client() { WINDOW=${WINDOWS[client]}; }
use_server() { WINDOW=${WINDOWS[server]}; }

# Answers Yes to the quit question of the copy in front (the Windows box or the Linux one in the window).
quit_copy() {
  use "$1"
  import -window "$WINDOW" "$WORK/before_quit_$1.png"
  press Escape
  if [[ "${SYSTEMS[$1]}" == windows ]]; then
    question_box >/dev/null
  else
    await shot_shows "$WORK/quit_$1.png" question_box_shown || fail "no quit box after Esc"
  fi
  press Return
}

# One match: the server on system $1, the client on system $2.
run_match() {
  declare -gA WINDOWS=() PIDS=() SYSTEMS=([server]=$1 [client]=$2)
  local label="$1-server-$2-client" index role column row board
  [[ -z "$(listening_inodes)" ]] || fail "$label: something already listens on port $GAME_PORT"

  start_copy "$1" server 0
  WINDOWS[server]=$WINDOW PIDS[server]=$GAME_PID
  use server
  press Return       # the title
  press Up Return    # Net Battle
  press Down Return  # Server: listens and waits for the client
  for _ in $(seq 100); do
    [[ -n "$(listening_inodes)" ]] && break
    sleep 0.1
  done
  [[ -n "$(listening_inodes)" ]] || fail "$label: the server does not listen on port $GAME_PORT"

  start_copy "$2" client 880
  WINDOWS[client]=$WINDOW PIDS[client]=$GAME_PID
  use client
  press Return       # the title
  press Up Return    # Net Battle
  press Return       # Cliant
  await shot_shows "$WORK/$label-start.png" board_is "...........................LD......DL..........................." ||
    fail "$label: the client did not reach the board"

  # On one display only one window has the focus, and a game without it stands still: after each move
  # the other copy gets the focus to take the move in.
  local moves=("client 2 3 server" "server 2 2 client" "client 2 1 server" "server 4 2 client"
    "client 5 5 server" "server 2 4 client")
  local other
  for index in "${!moves[@]}"; do
    read -r role column row other <<<"${moves[$index]}"
    use "$role"
    click_cell "$column" "$row"
    use "$other"
    await both_show_disc "$column" "$row" || fail "$label: the move ($column, $row) did not reach both boards"
    board=$(same_boards "$label-move$((index + 1))")
  done
  [[ "$board" == "..........D.......D.L.....DLL.....LDD........D.................." ]] ||
    fail "$label: after six moves the board is $board"

  quit_copy client
  wait_exit "${PIDS[client]}"
  [[ "$EXIT_STATUS" == 0 ]] || fail "$label: the client ended with status $EXIT_STATUS"
  quit_copy server
  await shot_shows "$WORK/$label-disconnected.png" notice_shown "$WORK/before_quit_server.png" ||
    fail "$label: no disconnection notice ($notice_pixels pixels changed)"
  kill -0 "${PIDS[server]}" 2>/dev/null || fail "$label: the server ended without waiting for a key"
  use server
  press space  # after "切断しました"
  wait_exit "${PIDS[server]}"
  [[ "$EXIT_STATUS" == 0 ]] || fail "$label: the server ended with status $EXIT_STATUS"
  if [[ -n "${SHOTS_DIR:-}" ]]; then
    convert "$WORK/$label-move6_server.png" "$WORK/$label-move6_client.png" +append "$SHOTS_DIR/$label.png"
  fi
  echo "$label: PASS"
}

run_match linux windows
run_match windows linux
echo "PASS"
