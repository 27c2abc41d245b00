#!/usr/bin/env bash
# A game against the computer at level hard: the person's move and Esc come in one frame, so the quit
# box is shown while the computer's search is under way and its move not yet played; after No the game
# goes on with the computer's move. Then the window is closed while the computer thinks: the game ends at
# once with status 0, the search stopped. Log.txt names the level.
source "$(dirname "$0")/lib.sh"

start_display wm
dir=$(make_game_dir game pictures)
start_game "$dir" "$GAME" --computer=hard
press Return Return Return  # the title, HUMAN VS COM, 先行: the person plays Black
ensure_focus
await shot_shows "$WORK/start.png" disc_on 3 3 light || fail "the board did not come"

# Prints how many light and dark discs a screenshot's board holds.
discs() {
  local cells
  cells=$(board_cells "$1")
  echo "$(tr -cd L <<<"$cells" | wc -c) $(tr -cd D <<<"$cells" | wc -c)"
}

# Black's move (2, 3) and Esc in one frame: they are sent while the game is stopped, so that its next
# look at its events finds both.
xdotool mousemove --window "$WINDOW" $((84 + 68 * 2)) $((79 + 68 * 3))
sleep 0.1
kill -STOP "$GAME_PID"
xdotool mousedown 1 keydown Escape
sleep 0.1
kill -CONT "$GAME_PID"
sleep 0.2
xdotool mouseup 1 keyup Escape
await shot_shows "$WORK/asked.png" question_box_shown || fail "no quit box after Esc"
# The box covers the middle of the board; White's three answers to (2, 3), on (2, 2), (2, 4) and (4, 2),
# stay in sight: all still empty, Black's disc on (2, 3).
cells=$(board_cells "$WORK/asked.png")
seen="${cells:$((2 * 8 + 2)):1}${cells:$((4 * 8 + 2)):1}${cells:$((2 * 8 + 4)):1} ${cells:$((3 * 8 + 2)):1}"
[[ "$seen" == "... D" ]] || fail "under the quit box: expected Black's move alone, saw '$seen' on the board $cells"

press n
# Result: success when the screenshot's board holds six discs.
six_discs() { read -r light dark <<<"$(discs "$1")"; ((light + dark == 6)); }
await shot_shows "$WORK/answered.png" six_discs
read -r light dark <<<"$(discs "$WORK/answered.png")"
question_box_shown "$WORK/answered.png" && fail "the quit box stayed after No"
((light == 3 && dark == 3)) || fail "after No: expected the computer's answer (3 light, 3 dark), saw $light light, $dark dark"
kill -0 "$GAME_PID" || fail "the game ended after No"

# A second move, and the window closed at once, while the computer thinks about it: the empty cells
# are clicked in turn; the first legal one is the person's move, and the clicks after it fall on the
# computer's turn, where they play nothing.
cells=$(board_cells "$WORK/answered.png")
for row in 0 1 2 3 4 5 6 7; do
  for column in 0 1 2 3 4 5 6 7; do
    [[ "${cells:$((row * 8 + column)):1}" == . ]] || continue
    xdotool mousemove --window "$WINDOW" $((84 + 68 * column)) $((79 + 68 * row)) mousedown 1 sleep 0.02 mouseup 1
  done
done
wmctrl -i -c "$WINDOW"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after closing the window"
grep -q "ms: computer: hard$" "$dir/Log.txt" || fail "Log.txt does not name the level: $(cat "$dir/Log.txt")"
grep -q "the computer's search stopped and its thread ended in" "$dir/Log.txt" ||
  fail "Log.txt does not tell the search's end: $(cat "$dir/Log.txt")"
grep "search stopped" "$dir/Log.txt" >&2
[[ -n "${SHOTS_DIR:-}" ]] && cp "$WORK/asked.png" "$SHOTS_DIR/engine_quit_box.png"
echo "PASS"
