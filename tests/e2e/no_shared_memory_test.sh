#!/usr/bin/env bash
# On a display that shares no memory with its clients (a remote one, say) the frames go through the
# connection instead: the game says so in Log.txt and draws and plays as anywhere else.
source "$(dirname "$0")/lib.sh"

XVFB_ARGS="-extension MIT-SHM" start_display
dir=$(make_game_dir game pictures)
start_game "$dir"
grep -q "the display shares no memory" "$dir/Log.txt" || fail "Log.txt: $(cat "$dir/Log.txt")"
choose_two_players
play_opening_move "$WORK/before.png" "$WORK/after.png"
kill -TERM "$GAME_PID"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS"
echo "PASS"
