#!/usr/bin/env bash
# Net Battle from home through a home router of our own, built from network namespaces: "home" holds the
# game as Server (an X client of the display in the root namespace, reached through its socket file),
# "router" translates the home network's addresses and runs Debian's miniupnpd (UPnP IGD and NAT-PMP on
# its home side, STUN towards the internet to learn its public address), and "internet" holds the other
# player and a few lines of STUN server. Every address lives inside these namespaces.
#   1. UPnP: the Server's screen shows the router's public address, the client in the internet reaches
#      the Server through it and a whole exchange of moves follows; the forwarding is gone after the quit.
#      Its IPv6 pinhole (UPnP IGDv2) lets the internet reach the Server's global IPv6 address until the end.
#   2. NAT-PMP alone (UPnP off): the forwarding is made, reached from the internet and deleted at the end.
#   3. The router silent (miniupnpd stopped, its protocols' packets dropped): the wait starts at once and
#      shows no error, and a match on the home network plays as before.
source "$(dirname "$0")/lib.sh"

skip() {
  echo "SKIP: $*"
  exit 77
}
[[ $(id -u) -eq 0 ]] || skip "network namespaces need root"
for tool in ip nft miniupnpd python3 upnpc; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps --test)"
done

readonly HOME_NS=tavolen-home-$$ ROUTER_NS=tavolen-router-$$ NET_NS=tavolen-net-$$
readonly HOME_IP=10.77.0.2 ROUTER_LAN_IP=10.77.0.1 PUBLIC_IP=203.0.113.1 PEER_IP=203.0.113.2
readonly HOME_IP6=2001:db8:77::2 ROUTER_LAN_IP6=2001:db8:77::1 ROUTER_WAN_IP6=2001:db8:ff::1 PEER_IP6=2001:db8:ff::2
ROUTER_PIDS=()

end_network() {
  local pid ns
  for pid in "${ROUTER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for ns in "$HOME_NS" "$ROUTER_NS" "$NET_NS"; do ip netns del "$ns" 2>/dev/null || true; done
}
CLEANUP_HOOKS+=(end_network)

ip netns add "$HOME_NS" 2>/dev/null || skip "ip netns is not available here"
ip netns add "$ROUTER_NS"
ip netns add "$NET_NS"
for ns in "$HOME_NS" "$ROUTER_NS" "$NET_NS"; do ip -n "$ns" link set lo up; done
ip link add home0 netns "$HOME_NS" type veth peer name lan0 netns "$ROUTER_NS"
ip link add wan0 netns "$ROUTER_NS" type veth peer name peer0 netns "$NET_NS"
ip -n "$HOME_NS" addr add "$HOME_IP/24" dev home0
ip -n "$ROUTER_NS" addr add "$ROUTER_LAN_IP/24" dev lan0
ip -n "$ROUTER_NS" addr add "$PUBLIC_IP/24" dev wan0
ip -n "$NET_NS" addr add "$PEER_IP/24" dev peer0
ip -n "$HOME_NS" addr add "$HOME_IP6/64" dev home0 nodad
ip -n "$ROUTER_NS" addr add "$ROUTER_LAN_IP6/64" dev lan0 nodad
ip -n "$ROUTER_NS" addr add "$ROUTER_WAN_IP6/64" dev wan0 nodad
ip -n "$NET_NS" addr add "$PEER_IP6/64" dev peer0 nodad
ip -n "$HOME_NS" link set home0 up
ip -n "$ROUTER_NS" link set lan0 up
ip -n "$ROUTER_NS" link set wan0 up
ip -n "$NET_NS" link set peer0 up
ip -n "$HOME_NS" route add default via "$ROUTER_LAN_IP"
ip -n "$HOME_NS" -6 route add default via "$ROUTER_LAN_IP6"
ip -n "$NET_NS" -6 route add 2001:db8:77::/64 via "$ROUTER_WAN_IP6"
ip netns exec "$ROUTER_NS" sysctl -qw net.ipv4.ip_forward=1 net.ipv6.conf.all.forwarding=1

# The router's address translation and firewall (IPv6 passes only through a pinhole), with the chains
# miniupnpd fills (their names are its defaults).
ip netns exec "$ROUTER_NS" nft -f - <<'RULES'
table inet filter {
  chain forward {
    type filter hook forward priority 0; policy drop;
    ct state established,related accept
    iifname "lan0" oifname "wan0" accept
    jump miniupnpd
  }
  chain miniupnpd {
  }
  chain prerouting {
    type nat hook prerouting priority -100; policy accept;
    jump prerouting_miniupnpd
  }
  chain postrouting {
    type nat hook postrouting priority 100; policy accept;
    oifname "wan0" masquerade
    jump postrouting_miniupnpd
  }
  chain prerouting_miniupnpd {
  }
  chain postrouting_miniupnpd {
  }
}
RULES

# A few lines of STUN server (a Binding request answered with the address it came from): miniupnpd
# forwards nothing while its public side has a reserved address, until STUN says it is reachable.
cat >"$WORK/stun.py" <<'STUN'
import socket, struct, sys
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.bind((sys.argv[1], 3478))
MAGIC = 0x2112A442
while True:
    data, (host, port) = sock.recvfrom(2048)
    if len(data) < 20 or data[:2] != b"\x00\x01":
        continue
    address = struct.unpack("!I", socket.inet_aton(host))[0]
    mapped = struct.pack("!HHBBHI", 0x0020, 8, 0, 1, port ^ (MAGIC >> 16), address ^ MAGIC)
    sock.sendto(struct.pack("!HHI", 0x0101, len(mapped), MAGIC) + data[8:20] + mapped, (host, port))
STUN
ip netns exec "$NET_NS" python3 "$WORK/stun.py" "$PEER_IP" >"$WORK/stun.log" 2>&1 &
ROUTER_PIDS+=($!)

MINIUPNPD_PID=""
# Starts miniupnpd with UPnP IGD on or off ($1: yes or no) and NAT-PMP on; waits until it forwards.
start_miniupnpd() {
  local log="$WORK/miniupnpd-$1.log"
  cat >"$WORK/miniupnpd.conf" <<CONF
ext_ifname=wan0
listening_ip=lan0
http_port=0
enable_upnp=$1
enable_natpmp=yes
ext_perform_stun=yes
ext_stun_host=$PEER_IP
ext_stun_port=3478
secure_mode=yes
system_uptime=yes
lease_file=$WORK/miniupnpd.leases
lease_file6=$WORK/miniupnpd.leases6
uuid=6b1f4b6e-3c7a-4f57-9a8e-0b2f3d6c1a01
allow 1024-65535 10.77.0.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
  ip netns exec "$ROUTER_NS" miniupnpd -f "$WORK/miniupnpd.conf" -P "$WORK/miniupnpd.pid" -d >"$log" 2>&1 &
  MINIUPNPD_PID=$!
  ROUTER_PIDS+=("$MINIUPNPD_PID")
  for _ in $(seq 100); do
    grep -q "Listening for NAT-PMP" "$log" && grep -q "Port forwarding is now enabled" "$log" && return 0
    sleep 0.1
  done
  fail "miniupnpd did not start forwarding: $(tail -5 "$log")"
}

stop_miniupnpd() {
  kill "$MINIUPNPD_PID"
  wait "$MINIUPNPD_PID" 2>/dev/null || true
}

# Result (status): 0 while the router forwards anything to the home machine, or lets anything through
# its firewall to it.
router_forwards() {
  ip netns exec "$ROUTER_NS" nft list chain inet filter prerouting_miniupnpd | grep -q "dnat" ||
    ip netns exec "$ROUTER_NS" nft list chain inet filter miniupnpd | grep -q "accept"
}

# Waits up to 10 s for a line matching $2 in the Log.txt of directory $1.
await_log() {
  for _ in $(seq 100); do
    grep -q -- "$2" "$1/Log.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no line '$2' in $1/Log.txt: $(cat "$1/Log.txt")"
}

# Milliseconds since the game's start at the first Log.txt line of directory $1 matching $2.
log_time() { grep -m1 -- "$2" "$1/Log.txt" | sed 's/ms:.*//'; }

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

start_display
SERVER_DISPLAY=$DISPLAY
start_display
CLIENT_DISPLAY=$DISPLAY

echo "== 1. UPnP IGD"
start_miniupnpd yes
server_dir=$(make_game_dir upnp-server pictures)
start_server "$server_dir"
await_log "$server_dir" "a player on the internet puts $PUBLIC_IP in IP.dat"
grep -q "UPnP: TCP external port 50091 forwarded to $HOME_IP:50091" "$server_dir/Log.txt" ||
  fail "no UPnP forwarding in the log: $(cat "$server_dir/Log.txt")"
router_forwards || fail "the router forwards nothing after the Server's UPnP request"
shown_after=$(($(log_time "$server_dir" "in IP.dat") - $(log_time "$server_dir" "asking the home router")))
echo "from choosing Server to the public address: $shown_after ms"
use_server
screenshot "$WORK/wait.png"
(($(white_pixels "$WORK/wait.png" 560x16+240+412) > 100)) || fail "no LAN line on the Server's wait screen"
(($(white_pixels "$WORK/wait.png" 560x16+240+436) > 100)) || fail "no internet line on the Server's wait screen"
# The address lines stand where menu_state looks for a third item: only the prompt and the cursor count.
[[ $(menu_state "$WORK/wait.png") == "prompt 360"* ]] || fail "the role menu is not as chosen: $(menu_state "$WORK/wait.png")"

client_dir=$(make_game_dir upnp-client pictures)
start_client "$NET_NS" "$client_dir" "$PUBLIC_IP"
moves=("client 2 3" "server 2 2" "client 2 1" "server 4 2" "client 5 5" "server 2 4")
for index in "${!moves[@]}"; do
  read -r role column row <<<"${moves[$index]}"
  play "$role" "$column" "$row"
  board=$(same_boards "upnp-move$((index + 1))")
done
expected="..........D.......D.L.....DLL.....LDD........D.................."
[[ "$board" == "$expected" ]] || fail "after six moves through the router the board is $board, expected $expected"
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
for _ in $(seq 50); do
  ip netns exec "$HOME_NS" ss -Hltn "sport = :50091" | grep -q LISTEN && break
  sleep 0.05
done
ip netns exec "$HOME_NS" ss -Hltn "sport = :50091" | grep -q LISTEN || fail "the Server does not listen"
grep -q "UPnP:" "$server_dir/Log.txt" && fail "the Server began to listen only after discovery"
await_log "$server_dir" "LAN addresses: $HOME_IP"
use_server
screenshot "$WORK/silent_wait.png"
[[ $(menu_state "$WORK/silent_wait.png") == "prompt 360"* ]] || fail "the silent router's wait screen: $(menu_state "$WORK/silent_wait.png")"
question_box_shown "$WORK/silent_wait.png" && fail "the wait shows a question box"
client_dir=$(make_game_dir silent-client pictures)
start_client "$HOME_NS" "$client_dir" "$HOME_IP"
for index in 0 1; do
  read -r role column row <<<"${moves[$index]}"
  play "$role" "$column" "$row"
  same_boards "silent-move$((index + 1))" >/dev/null
done
quit_both
grep -q "UPnP: no gateway answered discovery" "$server_dir/Log.txt" || fail "no UPnP line: $(cat "$server_dir/Log.txt")"
grep -q "NAT-PMP: gateway $ROUTER_LAN_IP gave no public address" "$server_dir/Log.txt" ||
  fail "no NAT-PMP line: $(cat "$server_dir/Log.txt")"
echo "PASS"
