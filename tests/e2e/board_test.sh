#!/usr/bin/env bash
# The real game under Xvfb: its window, a move by mouse that turns a disc and changes the counts, and
# closing the window.
source "$(dirname "$0")/lib.sh"

start_display wm
dir=$(make_game_dir game pictures)
start_game "$dir"

[[ $(xdotool getwindowname "$WINDOW") == Tavolen ]] || fail "window title is $(xdotool getwindowname "$WINDOW")"
geometry=$(xwininfo -id "$WINDOW")
grep -q "Width: 840" <<<"$geometry" || fail "window width: $geometry"
grep -q "Height: 640" <<<"$geometry" || fail "window height: $geometry"
grep -q "first frame presented at" "$dir/Log.txt" || fail "Log.txt was not begun: $(cat "$dir/Log.txt")"

choose_two_players
screenshot "$WORK/before.png"
# The White disc on (3,3) and the counts before Black plays (2,3).
before_disc=$(disc_brightness "$WORK/before.png" 3 3)
(( before_disc > 150 )) || fail "expected a White disc on (3,3), brightness $before_disc"
click_cell 2 3
screenshot "$WORK/after.png"
after_disc=$(disc_brightness "$WORK/after.png" 3 3)
new_disc=$(disc_brightness "$WORK/after.png" 2 3)
(( after_disc < 90 )) || fail "the disc on (3,3) did not turn Black: brightness $after_disc"
(( new_disc < 90 )) || fail "no Black disc on (2,3): brightness $new_disc"
counts_before=$(convert "$WORK/before.png" -crop 100x90+735+70 +repage -format '%#' info:)
counts_after=$(convert "$WORK/after.png" -crop 100x90+735+70 +repage -format '%#' info:)
[[ "$counts_before" != "$counts_after" ]] || fail "the counts did not change"
[[ -n "${SHOTS_DIR:-}" ]] && cp "$WORK/after.png" "$SHOTS_DIR/board.png"

# Closing the window with its close box ends the game with status 0.
wmctrl -i -c "$WINDOW"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after closing the window"
echo "PASS"
