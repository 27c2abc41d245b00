#!/usr/bin/env bash
# Net Battle from home through a home router of our own (home_network.sh builds it), the Linux game as
# Server at home and as the other player on the internet.
#   1. UPnP: the Server's screen shows the router's public address, the client in the internet reaches
#      the Server through it and a whole exchange of moves follows; the forwarding is gone after the quit.
#      Its IPv6 pinhole (UPnP IGDv2) lets the internet reach the Server's global IPv6 address until the end.
#   2. NAT-PMP alone (UPnP off): the forwarding is made, reached from the internet and deleted at the end.
#   3. The router silent (miniupnpd stopped, its protocols' packets dropped): the wait starts at once and
#      shows no error, and a match on the home network plays as before.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/home_network.sh"

use_server() { export DISPLAY=$SERVER_DISPLAY; WINDOW=$SERVER_WINDOW; }
use_client() { export DISPLAY=$CLIENT_DISPLAY; WINDOW=$CLIENT_WINDOW; }

# Starts the game as Server in the home namespace on the server's display, in directory $1.
start_server() {
  export DISPLAY=$SERVER_DISPLAY
  start_game "$1" ip netns exec "$HOME_NS" "$GAME"
  SERVER_PID=$GAME_PID
  SERVER_WINDOW=$WINDOW
  ensure_focus
  press Return      # the title
  press Up Return   # Net Battle
  press Down Return # Server
}

# Starts the game as client in namespace $1, directory $2, IP.dat naming $3; it reaches the board.
start_client() {
  export DISPLAY=$CLIENT_DISPLAY
  printf '%s\r\n' "$3" >"$2/IP.dat"
  start_game "$2" ip netns exec "$1" "$GAME"
  CLIENT_PID=$GAME_PID
  CLIENT_WINDOW=$WINDOW
  ensure_focus
  press Return
  press Up Return
  press Return      # Cliant
}

# Both players quit: the client first, then the server, which shows its notice and ends after a key.
quit_both() {
  use_client
  quit_game "$CLIENT_PID"
  quit_server
}

quit_server() {
  use_server
  quit_server_after_client "$SERVER_PID"
}

# Result: success while the Server in the home network listens on the game's port.
server_listens() { ip netns exec "$HOME_NS" ss -Hltn "sport = :50091" | grep -q LISTEN; }

start_display
SERVER_DISPLAY=$DISPLAY
start_display
CLIENT_DISPLAY=$DISPLAY

echo "== 1. UPnP IGD"
start_miniupnpd yes
server_dir=$(make_game_dir upnp-server pictures)
start_server "$server_dir"
use_server
await_upnp_forwarding "$server_dir"
echo "from choosing Server to the public address: $SHOWN_AFTER ms"
# The address lines stand where menu_state looks for a third item: only the prompt and the cursor count.
[[ $(menu_state "$WORK/wait.png") == "prompt 360"* ]] || fail "the role menu is not as chosen: $(menu_state "$WORK/wait.png")"

client_dir=$(make_game_dir upnp-client pictures)
start_client "$NET_NS" "$client_dir" "$PUBLIC_IP"
play_through_router upnp
quit_both
grep -q "UPnP: forwarding of external port 50091 deleted: yes" "$server_dir/Log.txt" ||
  fail "the forwarding was not deleted: $(cat "$server_dir/Log.txt")"
grep -q "UPnP: IPv6 pinhole 1 opened for \[$HOME_IP6\]:50091" "$server_dir/Log.txt" ||
  fail "no IPv6 pinhole: $(cat "$server_dir/Log.txt")"
grep -q "UPnP: IPv6 pinhole 1 deleted: yes" "$server_dir/Log.txt" || fail "the pinhole was not deleted"
router_forwards && fail "the router still forwards after the Server quit"
if [[ -n "${SHOTS_DIR:-}" ]]; then cp "$WORK/wait.png" "$SHOTS_DIR/server_wait_addresses.png"; fi

echo "== 1b. The IPv6 pinhole, seen from the internet"
server_dir=$(make_game_dir pinhole-server pictures)
start_server "$server_dir"
await_log "$server_dir" "UPnP: IPv6 pinhole [0-9]* opened"
ip netns exec "$NET_NS" bash -c "exec 3<>/dev/tcp/$HOME_IP6/50091 && sleep 0.5" ||
  fail "the Server cannot be reached from the internet through the IPv6 pinhole"
quit_server
router_forwards && fail "the router still forwards after the Server quit"
stop_miniupnpd

echo "== 2. NAT-PMP alone"
start_miniupnpd no
server_dir=$(make_game_dir natpmp-server pictures)
start_server "$server_dir"
await_log "$server_dir" "NAT-PMP: gateway $ROUTER_LAN_IP forwards TCP external port 50091"
await_log "$server_dir" "a player on the internet puts $PUBLIC_IP in IP.dat"
router_forwards || fail "the router forwards nothing after the Server's NAT-PMP request"
# Seen from the internet: a connection to the public address reaches the Server (its wait ends).
ip netns exec "$NET_NS" bash -c "exec 3<>/dev/tcp/$PUBLIC_IP/50091 && sleep 0.5" ||
  fail "the Server cannot be reached from the internet through NAT-PMP's forwarding"
quit_server
grep -q "NAT-PMP: forwarding of external port 50091 deleted: yes" "$server_dir/Log.txt" ||
  fail "the NAT-PMP forwarding was not deleted: $(cat "$server_dir/Log.txt")"
router_forwards && fail "the router still forwards after the Server quit"
stop_miniupnpd

echo "== 3. A silent router"
ip netns exec "$ROUTER_NS" nft -f - <<'RULES'
table inet silent {
  chain input {
    type filter hook input priority -10; policy accept;
    iifname "lan0" udp dport { 1900, 5351 } drop
  }
}
RULES
server_dir=$(make_game_dir silent-server pictures)
start_server "$server_dir"
# The wait listens at once: before discovery, which waits 2 s for an answer that never comes, is over.
await server_listens || fail "the Server does not listen"
grep -q "UPnP:" "$server_dir/Log.txt" && fail "the Server began to listen only after discovery"
await_log "$server_dir" "LAN addresses: $HOME_IP"
use_server
screenshot "$WORK/silent_wait.png"
[[ $(menu_state "$WORK/silent_wait.png") == "prompt 360"* ]] || fail "the silent router's wait screen: $(menu_state "$WORK/silent_wait.png")"
question_box_shown "$WORK/silent_wait.png" && fail "the wait shows a question box"
client_dir=$(make_game_dir silent-client pictures)
start_client "$HOME_NS" "$client_dir" "$HOME_IP"
for index in 0 1; do
  read -r role column row <<<"${ROUTER_MOVES[$index]}"
  play "$role" "$column" "$row"
  same_boards "silent-move$((index + 1))" >/dev/null
done
quit_both
grep -q "UPnP: no gateway answered discovery" "$server_dir/Log.txt" || fail "no UPnP line: $(cat "$server_dir/Log.txt")"
grep -q "NAT-PMP: gateway $ROUTER_LAN_IP gave no public address" "$server_dir/Log.txt" ||
  fail "no NAT-PMP line: $(cat "$server_dir/Log.txt")"
echo "PASS"
