# A small internet of network namespaces for the Net Battle-from-home tests, sourced after lib.sh: "home"
# holds the game as Server (an X client of the display in the root namespace, reached through its socket
# file), "router" translates the home network's addresses and runs Debian's miniupnpd (UPnP IGD and
# NAT-PMP on its home side, STUN towards the internet to learn its public address), and "internet" holds
# the other player and a few lines of STUN server. Every address lives inside these namespaces. The test
# is skipped (status 77) where namespaces cannot be made.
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
# Result: success once the miniupnpd log $1 says it listens for NAT-PMP and forwards.
miniupnpd_forwards() { grep -q "Listening for NAT-PMP" "$1" && grep -q "Port forwarding is now enabled" "$1"; }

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
  await miniupnpd_forwards "$log" || fail "miniupnpd did not start forwarding: $(tail -5 "$log")"
}

stop_miniupnpd() {
  kill "$MINIUPNPD_PID"
  wait "$MINIUPNPD_PID" 2>/dev/null || true
}

# Result (status): 0 while the router forwards anything to the home machine, or lets anything through
# its firewall to it.
# The rules are read whole before they are searched: grep -q leaving early could cut nft off mid-write,
# and its failure would then count under pipefail.
router_forwards() {
  local translated allowed
  translated=$(ip netns exec "$ROUTER_NS" nft list chain inet filter prerouting_miniupnpd)
  allowed=$(ip netns exec "$ROUTER_NS" nft list chain inet filter miniupnpd)
  grep -q "dnat" <<<"$translated" || grep -q "accept" <<<"$allowed"
}

# Waits (await's deadline) for a line matching $2 in the Log.txt of directory $1.
await_log() {
  await grep -q -- "$2" "$1/Log.txt" 2>/dev/null || fail "no line '$2' in $1/Log.txt: $(cat "$1/Log.txt" 2>&1)"
}

# Milliseconds since the game's start at the first Log.txt line of directory $1 matching $2.
log_time() { grep -m1 -- "$2" "$1/Log.txt" | sed 's/ms:.*//'; }


# The six moves both tests play through the router, as "role column row", and the board they leave.
readonly ROUTER_MOVES=("client 2 3" "server 2 2" "client 2 1" "server 4 2" "client 5 5" "server 2 4")
readonly ROUTER_BOARD="..........D.......D.L.....DLL.....LDD........D.................."

# Plays ROUTER_MOVES between the two copies (the test's use_client and use_server), both boards compared
# after each under screenshots named $1-moveN; fails unless the board ends as ROUTER_BOARD.
play_through_router() {
  local index role column row board
  for index in "${!ROUTER_MOVES[@]}"; do
    read -r role column row <<<"${ROUTER_MOVES[$index]}"
    play "$role" "$column" "$row"
    board=$(same_boards "$1-move$((index + 1))")
  done
  [[ "$board" == "$ROUTER_BOARD" ]] || fail "after six moves through the router the board is $board"
}

# The Server of directory $1, whose window is WINDOW, has its port forwarded by UPnP and shows both
# address lines below the role menu (screenshot in $WORK/wait.png); sets SHOWN_AFTER, the milliseconds
# from choosing Server to the public address.
await_upnp_forwarding() {
  local dir=$1
  await_log "$dir" "a player on the internet puts $PUBLIC_IP in IP.dat"
  grep -q "UPnP: TCP external port 50091 forwarded to $HOME_IP:50091" "$dir/Log.txt" ||
    fail "no UPnP forwarding in the log: $(cat "$dir/Log.txt")"
  router_forwards || fail "the router forwards nothing after the Server's UPnP request"
  screenshot "$WORK/wait.png"
  (($(white_pixels "$WORK/wait.png" 560x16+240+412) > 100)) || fail "no LAN line on the Server's wait screen"
  (($(white_pixels "$WORK/wait.png" 560x16+240+436) > 100)) || fail "no internet line on the Server's wait screen"
  SHOWN_AFTER=$(($(log_time "$dir" "in IP.dat") - $(log_time "$dir" "asking the home router")))
}
