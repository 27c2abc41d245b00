#!/usr/bin/env bash
# Two copies of the real game on two displays play a network match over loopback on the game's port:
# the server waits (and passes over a port probe that came and went, and one that holds its connection
# open), the client reads ./IP.dat and
# connects with its first move, the moves alternate and both boards stay the same; then the client quits
# and the server notices that it has gone.
#   network_test.sh [ADDRESS]   what the client's IP.dat holds: 127.0.0.1 (the default), ::1, localhost
# The server asks the home router to forward its port: the test runs where nothing can leave the machine.
source "$(dirname "$0")/private_network.sh"
if ! enter_private_network "$@"; then
  echo "SKIP: no network namespace of its own can be made here (unshare)"
  exit 77
fi
source "$(dirname "$0")/lib.sh"

readonly ADDRESS=${1:-127.0.0.1}

# Prints the client's address as the server's end of the match's connection sees it, in the hex form of
# /proc/net/tcp6 (the server listens on IPv6 and IPv4 at once, so both families show there).
server_side_peer() {
  local hex
  hex=$(printf '%04X' "$GAME_PORT")
  awk -v port=":$hex" '$2 ~ port"$" && $4 == "01" { split($3, remote, ":"); print remote[1] }' /proc/net/tcp6
}

# Result (status): 0 when process $1 holds a socket that listens on the game's port.
listens_on_game_port() {
  local inode
  for inode in $(listening_inodes); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
  done
  return 1
}

use_server() { export DISPLAY=$SERVER_DISPLAY; WINDOW=$SERVER_WINDOW; }
use_client() { export DISPLAY=$CLIENT_DISPLAY; WINDOW=$CLIENT_WINDOW; }

[[ -z "$(listening_inodes)" ]] || fail "something already listens on port $GAME_PORT"
if [[ "$ADDRESS" == *:* ]] && ! grep -q '^0\{31\}1 ' /proc/net/if_inet6 2>/dev/null; then
  echo "SKIP: the system has no IPv6 loopback address"
  exit 77
fi

start_waiting_server
for _ in $(seq 50); do
  listens_on_game_port "$SERVER_PID" && break
  sleep 0.1
done
listens_on_game_port "$SERVER_PID" || fail "the server does not listen on port $GAME_PORT"

# A port probe connects and goes before the real client comes; the server must pass over its connection.
# The server's window gives up the focus meanwhile, so its layer (serviced all the same) has seen the
# probe gone before the wait looks again: the order is the same at every run.
xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
sleep 0.2
exec {probe}<>"/dev/tcp/127.0.0.1/$GAME_PORT" || fail "the probe cannot connect to the server"
exec {probe}>&-
await grep -q "lost: closed by the peer" "$server_dir/Log.txt" || fail "the server did not see the probe go: $(cat "$server_dir/Log.txt")"
# Another probe holds its connection open and says nothing; the wait ends at it, but the client's first
# move decides which connection is the match's, and the server then closes this one.
exec {held}<>"/dev/tcp/127.0.0.1/$GAME_PORT" || fail "the holding probe cannot connect to the server"
ensure_focus

start_client "$ADDRESS"

# The client plays Black and moves first; each move must reach the other board.
moves=("client 2 3" "server 2 2" "client 2 1" "server 4 2" "client 5 5" "server 2 4")
for index in "${!moves[@]}"; do
  read -r role column row <<<"${moves[$index]}"
  play "$role" "$column" "$row"
  board=$(same_boards "move$((index + 1))")
  if ((index == 0)); then
    # The match runs over the family IP.dat asked for.
    peer=$(server_side_peer)
    case "$ADDRESS" in
      ::1) wanted=00000000000000000000000001000000 ;;         # ::1
      127.0.0.1) wanted=0000000000000000FFFF00000100007F ;;   # ::ffff:127.0.0.1
      *) wanted=$peer ;;                                      # whichever family the name gave
    esac
    [[ -n "$peer" && "$peer" == "$wanted" ]] || fail "IP.dat $ADDRESS: the server's client is at '$peer'"
    # The holding probe's connection has been closed by the server (end of stream, not a time-out).
    read -r -t 5 -u "$held" _ && fail "the holding probe was sent something"
    (($? < 128)) || fail "the server kept the holding probe's connection open"
    grep -q "closed without a move" "$server_dir/Log.txt" ||
      fail "the server did not log closing the holding probe"
    exec {held}>&-
  fi
done
expected="..........D.......D.L.....DLL.....LDD........D.................."
[[ "$board" == "$expected" ]] || fail "after six moves the board is $board, expected $expected"

# A click for the remote colour does nothing: on Black's turn the server clicks Black's legal (3,2).
use_server
click_cell 3 2
sleep 0.5  # what should not come is given the time a move takes to cross
after_remote_click=$(same_boards remote_click)
[[ "$after_remote_click" == "$expected" ]] || fail "a click on the server played Black: $after_remote_click"

# The client quits: Esc, then Yes on the quit box. It closes its connection and ends with status 0.
use_client
quit_game "$CLIENT_PID"

# The server's player quits too; at shutdown the server finds the connection lost, shows
# "切断しました" at the top left and ends after a key.
use_server
quit_server_after_client "$SERVER_PID"

if [[ -n "${SHOTS_DIR:-}" && "$ADDRESS" == 127.0.0.1 ]]; then
  cp "$WORK/move6_client.png" "$SHOTS_DIR/network_client.png"
  cp "$WORK/move6_server.png" "$SHOTS_DIR/network_server.png"
  cp "$WORK/disconnected_$SERVER_PID.png" "$SHOTS_DIR/network_disconnected.png"
fi
echo "PASS"
