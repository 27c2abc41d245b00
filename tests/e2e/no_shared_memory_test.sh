#!/usr/bin/env bash
# On a display that shares no memory with its clients (a remote one, say) the frames go through the
# connection instead: the game says so in Log.txt and draws and plays as anywhere else.
source "$(dirname "$0")/lib.sh"

XVFB_ARGS="-extension MIT-SHM" start_display
dir=$(make_game_dir game pictures)
start_game "$dir"
grep -q "the display shares no memory" "$dir/Log.txt" || fail "Log.txt: $(cat "$dir/Log.txt")"
choose_two_players
screenshot "$WORK/before.png"
(( $(disc_brightness "$WORK/before.png" 3 3) > 150 )) || fail "no White disc on (3,3) before the move"
click_cell 2 3
screenshot "$WORK/after.png"
(( $(disc_brightness "$WORK/after.png" 3 3) < 90 )) || fail "the disc on (3,3) did not turn Black"
(( $(disc_brightness "$WORK/after.png" 2 3) < 90 )) || fail "no Black disc on (2,3)"
kill -TERM "$GAME_PID"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS"
echo "PASS"
