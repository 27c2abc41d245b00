#!/usr/bin/env bash
# The real game as Server while one host floods its port with silent connections: the client, from
# another address, is chosen all the same, the moves go both ways, and the match ends as usual.
# FLOOD is the program that floods (net_silent_flood); the game runs where nothing can leave the machine.
source "$(dirname "$0")/private_network.sh"
if ! enter_private_network "$@"; then
  echo "SKIP: no network namespace of its own can be made here (unshare)"
  exit 77
fi
source "$(dirname "$0")/lib.sh"

use_server() { export DISPLAY=$SERVER_DISPLAY; WINDOW=$SERVER_WINDOW; }
use_client() { export DISPLAY=$CLIENT_DISPLAY; WINDOW=$CLIENT_WINDOW; }
stop_flood() { [[ -n "${FLOOD_PID:-}" ]] && end_process "$FLOOD_PID"; }
CLEANUP_HOOKS+=(stop_flood)

start_waiting_server
await test -n "$(listening_inodes)" || fail "the server does not listen on port $GAME_PORT"

# 2,000 silent connections a second from 127.0.0.2, for at most 60 s; the server is full of them before
# the client comes.
"$FLOOD" 127.0.0.2 "$GAME_PORT" 2000 60 >"$WORK/flood.log" 2>&1 &
FLOOD_PID=$!
await grep -q "too many connections held" "$server_dir/Log.txt" ||
  fail "the flood did not fill the server: $(cat "$server_dir/Log.txt")"

start_client 127.0.0.3  # so the client's connection comes from 127.0.0.3

# What play adds when a move fails: what each side logged (the server's without the flood's lines) and
# the flood's last lines, so that a failure on a loaded machine can be read from the test's output.
play_failure_details() {
  echo "server log: $(grep -v -e '127\.0\.0\.2' -e 'too many connections held' "$server_dir/Log.txt" | tail -n 8);" \
    "client log: $(tail -n 8 "$client_dir/Log.txt" 2>&1);" \
    "flood: $(tail -n 3 "$WORK/flood.log" 2>&1)"
}

for move in "client 2 3" "server 2 2" "client 2 1" "server 4 2"; do
  read -r role column row <<<"$move"
  play "$role" "$column" "$row"
done
kill -0 "$FLOOD_PID" || fail "the flood ended before the match had gone both ways"
stop_flood
FLOOD_PID=

use_client
quit_game "$CLIENT_PID"
use_server
quit_server_after_client "$SERVER_PID"
echo "PASS"
