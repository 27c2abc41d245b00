#!/usr/bin/env bash
# Under Wine, the Windows game's command line: --version and a refused option reach redirected standard
# streams (status 0 and 2); with no stream and no console to write to, as when started from Explorer or
# a shortcut, --help comes in a message box. None of them opens the game's window or writes Log.txt.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"

start_display
prepare_wine
dir=$(unzip_game options)

status=0
(cd "$dir" && timeout 60 "$WINE" tavolen.exe --version) >"$WORK/out" 2>"$WORK/err" || status=$?
[[ $status == 0 ]] || fail "--version: status $status"
grep -qx "tavolen [0-9][0-9.]*" "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"

status=0
(cd "$dir" && timeout 60 "$WINE" tavolen.exe --computer=grandmaster) >"$WORK/out" 2>"$WORK/err" || status=$?
[[ $status == 2 ]] || fail "--computer=grandmaster: status $status"
grep -qF "tavolen: unknown level 'grandmaster' for --computer" "$WORK/err" || fail "stderr: $(cat "$WORK/err")"
[[ ! -s "$WORK/out" ]] || fail "a refused option wrote to stdout"

# No standard streams: the help comes in a message box titled Tavolen; OK ends the program.
(cd "$dir" && exec "$WINE" tavolen.exe --help >&- 2>&-) &
GAME_PID=$!
GAME_PIDS+=("$GAME_PID")
box=$(timeout 40 xdotool search --sync --onlyvisible --name '^Tavolen$' 2>/dev/null | head -n 1) ||
  fail "no message box for --help"
screenshot_box=$WORK/help_box.png
import -window root "$screenshot_box"
xwininfo -id "$box" | grep -q "Width: 840" && fail "the game's window opened instead of a message box"
xdotool windowfocus --sync "$box" 2>/dev/null || true
sleep 0.3
press Return
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "--help in a message box: status $EXIT_STATUS"
[[ ! -e "$dir/Log.txt" ]] || fail "Log.txt was written: $(cat "$dir/Log.txt")"
[[ -n "${SHOTS_DIR:-}" ]] && cp "$screenshot_box" "$SHOTS_DIR/wine_help_box.png"
echo "PASS"
