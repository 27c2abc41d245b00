#!/usr/bin/env bash
# The Windows game as Server at home under Wine, behind the home router of home_network.sh: it asks the
# router by UPnP (the Windows build's way), shows the router's public address, the Linux game on the
# internet reaches it there and a whole exchange of moves follows, and the forwarding and the IPv6
# pinhole are gone after the quit. The router is asked from a process of its own, with no window, that
# ends with the game. Wine's server makes the sockets of the programs it serves, so the test
# gives the Windows game a Wine server of its own inside the home namespace.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/home_network.sh"

# Wine's programs, run inside the home namespace; ending the Wine server needs no namespace (the test's
# end may come after the namespace has gone).
printf '#!/bin/sh\nexec ip netns exec %s /usr/lib/wine/wine64 "$@"\n' "$HOME_NS" >"$WORK/wine64-home"
cat >"$WORK/wineserver-home" <<SERVER
#!/bin/sh
[ "\$1" = -k ] && exec /usr/lib/wine/wineserver "\$@"
exec ip netns exec $HOME_NS /usr/lib/wine/wineserver "\$@"
SERVER
chmod +x "$WORK/wine64-home" "$WORK/wineserver-home"
WINE=$WORK/wine64-home WINESERVER=$WORK/wineserver-home
source "$(dirname "$0")/wine.sh"

# Prints the process ids of the home namespace's router dialogue: the Windows game's executable started
# again with the internal argument.
dialogue_pids() {
  local pid
  for pid in $(ip netns pids "$HOME_NS"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- "tavolen.exe --tavolen-router-dialogue" && echo "$pid"
  done
  return 0
}
no_dialogue() { [[ -z $(dialogue_pids) ]]; }

use_server() { export DISPLAY=$SERVER_DISPLAY; WINDOW=$SERVER_WINDOW; }
use_client() { export DISPLAY=$CLIENT_DISPLAY; WINDOW=$CLIENT_WINDOW; }

start_display
SERVER_DISPLAY=$DISPLAY
start_display
CLIENT_DISPLAY=$DISPLAY

start_miniupnpd yes
export DISPLAY=$SERVER_DISPLAY
prepare_wine
server_dir=$(unzip_game server)
start_windows_game "$server_dir"
SERVER_PID=$GAME_PID SERVER_WINDOW=$WINDOW
use_server
ensure_focus
press Return      # the title
press Up Return   # Net Battle
press Down Return # Server
await_upnp_forwarding "$server_dir"
echo "from choosing Server to the public address (Windows game under Wine): $SHOWN_AFTER ms"
# The router was asked from a process of its own, which shows nothing on the screen.
dialogue=$(dialogue_pids)
[[ -n "$dialogue" ]] || fail "the router dialogue runs in no process of its own"
[[ -z $(xdotool search --all --pid "$dialogue" 2>/dev/null) ]] || fail "the router dialogue's process has a window"

client_dir=$(make_game_dir client pictures)
printf '%s\r\n' "$PUBLIC_IP" >"$client_dir/IP.dat"
export DISPLAY=$CLIENT_DISPLAY
start_game "$client_dir" ip netns exec "$NET_NS" "$GAME"
CLIENT_PID=$GAME_PID CLIENT_WINDOW=$WINDOW
ensure_focus
press Return
press Up Return
press Return # Cliant
play_through_router windows

use_client
quit_game "$CLIENT_PID"
use_server
import -window "$WINDOW" "$WORK/before_quit_server.png"
press Escape
question_box >/dev/null
press Return
await shot_shows "$WORK/disconnected.png" notice_shown "$WORK/before_quit_server.png" ||
  fail "no disconnection notice ($notice_pixels pixels changed)"
press space
wait_exit "$SERVER_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "the Windows Server ended with status $EXIT_STATUS"
AWAIT_SECONDS=1 await no_dialogue || fail "the router dialogue's process outlived the quit: $(dialogue_pids)"
grep -q "UPnP: forwarding of external port 50091 deleted: yes" "$server_dir/Log.txt" ||
  fail "the forwarding was not deleted: $(cat "$server_dir/Log.txt")"
router_forwards && fail "the router still forwards after the Windows Server quit"
if grep -q "UPnP: IPv6 pinhole [0-9]* opened" "$server_dir/Log.txt"; then
  grep -q "UPnP: IPv6 pinhole [0-9]* deleted: yes" "$server_dir/Log.txt" || fail "the pinhole was not deleted"
  echo "the IPv6 pinhole was opened and deleted"
else
  echo "no IPv6 pinhole under Wine: $(grep "IPv6\|pinhole" "$server_dir/Log.txt" || true)"
fi
echo "PASS"
