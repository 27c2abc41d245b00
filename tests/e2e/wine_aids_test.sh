#!/usr/bin/env bash
# The player's aids in the Windows game from its package, under Wine, as on Linux: F1, L, H, A, undo
# and redo, and S in the real window (aids.sh), then Ctrl+N's question as a message box of Windows, whose
# Yes starts a new game.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"
source "$(dirname "$0")/aids.sh"

start_display wm
prepare_wine
dir=$(unzip_game aids)
start_windows_game "$dir"
check_game_window "$dir"
ensure_focus
press Return Return  # HUMAN VS COM
press Return         # 先行: the person plays Black
SHOT_PREFIX=wine_aids play_the_aids "$dir"

press ctrl+n
question_box >/dev/null
press Return
await shot_shows "$WORK/new_game.png" board_cells_are "$START_CELLS" ||
  fail "no new game: $(board_cells "$WORK/new_game.png")"

press Escape
question_box >/dev/null
press Return
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after Yes"
echo "PASS"
