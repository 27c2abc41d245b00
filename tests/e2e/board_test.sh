#!/usr/bin/env bash
# The real game under Xvfb: its window, Log.txt begun afresh, a move by mouse that turns a disc and
# changes the counts, and closing the window.
source "$(dirname "$0")/lib.sh"

start_display wm
dir=$(make_game_dir game pictures)
echo "a line left from an earlier run" >"$dir/Log.txt"
start_game "$dir"

check_game_window "$dir"
grep -q "earlier run" "$dir/Log.txt" && fail "Log.txt still holds a line from before the start"

choose_two_players
play_opening_move "$WORK/before.png" "$WORK/after.png"
counts_before=$(convert "$WORK/before.png" -crop 100x90+735+70 +repage -format '%#' info:)
counts_after=$(convert "$WORK/after.png" -crop 100x90+735+70 +repage -format '%#' info:)
[[ "$counts_before" != "$counts_after" ]] || fail "the counts did not change"
[[ -n "${SHOTS_DIR:-}" ]] && cp "$WORK/after.png" "$SHOTS_DIR/board.png"

# Closing the window with its close box ends the game with status 0.
wmctrl -i -c "$WINDOW"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after closing the window"
echo "PASS"
