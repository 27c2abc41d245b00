#!/usr/bin/env bash
# The player's aids in the real window, against the computer: F1's help panel over the board and any key
# closing it, L's notice of the new level in the side panel for a while, H's ring on one legal cell, A's
# value on every legal cell and on no other, undo back to the start and redo, S's record in the working
# folder, and Ctrl+N's new game after its question. Screenshots are compared by region with ones taken
# earlier in the same run.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/aids.sh"

start_display
dir=$(make_game_dir game pictures)
start_game "$dir"
await grep -q "first frame presented at" "$dir/Log.txt" || fail "no first frame"
press Return Return  # HUMAN VS COM
press Return         # 先行: the person plays Black
play_the_aids "$dir"

# Ctrl+N asks first; Yes starts a new game.
press ctrl+n
await shot_shows "$WORK/new_game_question.png" question_box_shown || fail "no question before the new game"
keep_shot new_game_question
gap=$(question_text_gap "$WORK/new_game_question.png")
((gap < 10)) || fail "the question's text lacks glyphs: $gap pixels without ink"
press Return
await shot_shows "$WORK/new_game.png" board_cells_are "$START_CELLS" ||
  fail "no new game: $(board_cells "$WORK/new_game.png")"

quit_game "$GAME_PID"
echo "PASS"
