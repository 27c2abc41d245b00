#!/usr/bin/env bash
# A second copy on the same display is refused while the first plays on, and started in the first's
# folder it adds its line to that copy's Log.txt; a killed copy blocks nothing.
source "$(dirname "$0")/lib.sh"

start_display
# Without pictures the first copy logs each missing one, so its Log.txt has lines of its own.
first_dir=$(make_game_dir first)
start_game "$first_dir"
first=$GAME_PID
for _ in $(seq 100); do grep -q "title.png がありません" "$first_dir/Log.txt" && break; sleep 0.1; done
grep -q "title.png がありません" "$first_dir/Log.txt" || fail "the first copy's Log.txt: $(cat "$first_dir/Log.txt")"
cp "$first_dir/Log.txt" "$WORK/first_log.txt"

second_dir=$(make_game_dir second pictures)
status=0
(cd "$second_dir" && timeout 10 "$GAME") || status=$?
[[ "$status" == 255 ]] || fail "second copy ended with status $status, not 255"
grep -q "二重起動されています、ソフトを終了します" "$second_dir/Log.txt" || fail "Log.txt: $(cat "$second_dir/Log.txt")"
kill -0 "$first" || fail "the first copy ended"

# Refused in the running copy's own folder, the second copy adds its line to that copy's Log.txt.
status=0
(cd "$first_dir" && timeout 10 "$GAME") || status=$?
[[ "$status" == 255 ]] || fail "second copy in the first's folder ended with status $status, not 255"
cmp -s -n "$(stat -c %s "$WORK/first_log.txt")" "$WORK/first_log.txt" "$first_dir/Log.txt" ||
  fail "the first copy's lines are gone: $(cat "$first_dir/Log.txt")"
tail -n 1 "$first_dir/Log.txt" | grep -q "二重起動されています、ソフトを終了します" ||
  fail "no refusal line at the end: $(cat "$first_dir/Log.txt")"
kill -0 "$first" || fail "the first copy ended"
xdotool search --pid "$first" >/dev/null || fail "the first copy lost its window"

# A copy killed outright leaves nothing behind that blocks the next start.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
third_dir=$(make_game_dir third pictures)
start_game "$third_dir"
kill -0 "$GAME_PID" || fail "a new copy could not start after a killed one"
echo "PASS"
