#!/usr/bin/env bash
# Under Wine, a second copy of the Windows game on the same desktop is refused: exit status -1 (255 as
# Wine reports it), the refusal line in its Log.txt, and the first copy plays on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"

start_display
prepare_wine
first_dir=$(unzip_game first)
start_windows_game "$first_dir"
first=$GAME_PID

second_dir=$(unzip_game second)
status=0
(cd "$second_dir" && timeout 60 "$WINE" tavolen.exe) || status=$?
[[ "$status" == 255 ]] || fail "second copy ended with status $status, not 255"
grep -q "二重起動されています、ソフトを終了します" "$second_dir/Log.txt" || fail "Log.txt: $(cat "$second_dir/Log.txt")"
kill -0 "$first" || fail "the first copy ended"
xdotool search --all --onlyvisible --pid "$first" --name '^Tavolen$' >/dev/null || fail "the first copy lost its window"
[[ $(xdotool search --onlyvisible --name '^Tavolen$' | wc -l) == 1 ]] || fail "the second copy showed a window"
echo "PASS"
