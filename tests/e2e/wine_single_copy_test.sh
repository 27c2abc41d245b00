#!/usr/bin/env bash
# Under Wine, a second copy of the Windows game on the same desktop is refused: exit status -1 (255 as
# Wine reports it), the refusal line in its Log.txt (added to the first copy's when started in the same
# folder), and the first copy plays on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"

start_display
prepare_wine
# Without pictures the first copy logs each missing one, so its Log.txt has lines of its own.
first_dir=$(unzip_game first)
rm -r "$first_dir/pictures"
start_windows_game "$first_dir"
first=$GAME_PID
await grep -q "title.png がありません" "$first_dir/Log.txt" ||
  fail "the first copy's Log.txt: $(cat "$first_dir/Log.txt")"
cp "$first_dir/Log.txt" "$WORK/first_log.txt"

second_dir=$(unzip_game second)
status=0
(cd "$second_dir" && timeout 60 "$WINE" tavolen.exe) || status=$?
[[ "$status" == 255 ]] || fail "second copy ended with status $status, not 255"
grep -q "二重起動されています、ソフトを終了します" "$second_dir/Log.txt" || fail "Log.txt: $(cat "$second_dir/Log.txt")"
kill -0 "$first" || fail "the first copy ended"

# Refused in the running copy's own folder, the second copy adds its line to that copy's Log.txt.
status=0
(cd "$first_dir" && timeout 60 "$WINE" tavolen.exe) || status=$?
[[ "$status" == 255 ]] || fail "second copy in the first's folder ended with status $status, not 255"
cmp -s -n "$(stat -c %s "$WORK/first_log.txt")" "$WORK/first_log.txt" "$first_dir/Log.txt" ||
  fail "the first copy's lines are gone: $(cat "$first_dir/Log.txt")"
tail -n 1 "$first_dir/Log.txt" | grep -q "二重起動されています、ソフトを終了します" ||
  fail "no refusal line at the end: $(cat "$first_dir/Log.txt")"
xdotool search --all --onlyvisible --pid "$first" --name '^Tavolen$' >/dev/null || fail "the first copy lost its window"
[[ $(xdotool search --onlyvisible --name '^Tavolen$' | wc -l) == 1 ]] || fail "the second copy showed a window"
echo "PASS"
