#!/usr/bin/env bash
# A second copy on the same display is refused while the first plays on; a killed copy blocks nothing.
source "$(dirname "$0")/lib.sh"

start_display
first_dir=$(make_game_dir first pictures)
start_game "$first_dir"
first=$GAME_PID

second_dir=$(make_game_dir second pictures)
status=0
(cd "$second_dir" && timeout 10 "$GAME") || status=$?
[[ "$status" == 255 ]] || fail "second copy ended with status $status, not 255"
grep -q "二重起動されています、ソフトを終了します" "$second_dir/Log.txt" || fail "Log.txt: $(cat "$second_dir/Log.txt")"
kill -0 "$first" || fail "the first copy ended"
xdotool search --pid "$first" >/dev/null || fail "the first copy lost its window"

# A copy killed outright leaves nothing behind that blocks the next start.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
third_dir=$(make_game_dir third pictures)
start_game "$third_dir"
kill -0 "$GAME_PID" || fail "a new copy could not start after a killed one"
echo "PASS"
