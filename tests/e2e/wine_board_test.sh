#!/usr/bin/env bash
# The Windows game from its package under Wine: its window and title screen, the menus into a game of two
# players, a click that turns a disc and changes the counts, and the quit question as a real message box
# titled "確認" with readable Japanese text, owned by the game window: No plays on, Yes ends the game with
# status 0. A button held when a box opens does not stay held after it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"

start_display wm
prepare_wine
dir=$(unzip_game board)
start_windows_game "$dir"

check_game_window "$dir"

# The title screen: the picture and the prompt in white at (240, 240) and on.
screenshot "$WORK/title.png"
colours=$(convert "$WORK/title.png" -format '%k' info:)
((colours > 1000)) || fail "the title screen has only $colours colours"
prompt=$(convert "$WORK/title.png" -crop 480x40+240+236 +repage -threshold 90% -format '%[fx:int(mean*1000)]' info:)
((prompt > 20)) || fail "no white prompt on the title screen ($prompt)"

ensure_focus
choose_two_players
play_opening_move "$WORK/before.png" "$WORK/after.png"
counts_before=$(convert "$WORK/before.png" -crop 100x90+735+70 +repage -format '%#' info:)
counts_after=$(convert "$WORK/after.png" -crop 100x90+735+70 +repage -format '%#' info:)
[[ "$counts_before" != "$counts_after" ]] || fail "the counts did not change"

# A button held when a box opens is up once the box has been answered: its release went to the box, so
# passing over White's legal cells afterwards places nothing. The button goes down on an empty cell where
# White cannot play, Esc opens the quit box, the button comes up while the box is open, and No.
xdotool mousemove --window "$WINDOW" 84 79
sleep 0.1
xdotool mousedown 1
sleep 0.2
press Escape
question_box >/dev/null
sleep 0.3
xdotool mouseup 1
sleep 0.2
press n
sleep 0.5
ensure_focus
for cell in "2 2" "4 2" "2 4"; do
  read -r column row <<<"$cell"
  xdotool mousemove --window "$WINDOW" $((84 + 68 * column)) $((79 + 68 * row))
  sleep 0.2
done
screenshot "$WORK/after_box.png"
[[ $(board_cells "$WORK/after_box.png") == $(board_cells "$WORK/after.png") ]] ||
  fail "passing over the cells after the box placed a disc: $(board_cells "$WORK/after_box.png")"

# Esc: the quit question in a message box of Windows, caption 確認, its text in Japanese glyphs.
press Escape
box=$(question_box)
sleep 0.3
# The box belongs to the game window: it stands over it and has no task-bar button of its own.
owner=$(xprop -id "$box" WM_TRANSIENT_FOR)
[[ "$owner" == *"# $(printf '0x%x' "$WINDOW")" ]] || fail "the box is not owned by the game window ($owner)"
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the box has a task-bar button"
import -window "$box" "$WORK/quit_box.png"
box_height=$(identify -format '%h' "$WORK/quit_box.png")
convert "$WORK/quit_box.png" -crop "x$((box_height * 2 / 5))+0+0" +repage "$WORK/quit_text.png"
shows_real_glyphs "$WORK/quit_text.png" || fail "the box's text is not drawn in Japanese glyphs"
import -window root "$WORK/quit_screen.png"
[[ -n "${SHOTS_DIR:-}" ]] && cp "$WORK/quit_screen.png" "$SHOTS_DIR/wine_quit_box.png"

# No: the box goes and the game plays on: White's move on (2,4) lands.
press n
box_gone() { ! xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1; }
await box_gone || fail "the box stayed after No"
# Its owner has the keyboard again when it closes.
game_has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$WINDOW" ]]; }
await game_has_focus || fail "the game window is not active after the box"
click_cell 2 4
await shot_shows "$WORK/after_no.png" disc_on 2 4 light || fail "no White disc on (2,4) after No"

# Yes: the game ends with status 0.
press Escape
question_box >/dev/null
press Return
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after Yes"
echo "PASS"
