# The player's aids in the real window against the computer, for the Linux and the Windows game (sourced
# after lib.sh): the regions of the screen they show in, and play_the_aids, which goes through them.

# Regions of the screen: the board's 8x8 cells, the help panel over them, the side panel's free part
# between the counts and the emblem, and everything left of the side panel.
readonly CELLS=544x544+50+45
readonly HELP=512x368+66+133
readonly SIDE_FREE=194x283+642+157
readonly BOARD_SIDE=638x640+0+0
readonly START_CELLS=...........................LD......DL...........................
readonly OPENING_MOVES="2,3 3,2 4,5 5,4"

# Prints how many pixels of the region (WxH+X+Y, $3) differ between two screenshots.
region_difference() {
  local count
  convert "$1" -crop "$3" +repage "$WORK/region_a.png"
  convert "$2" -crop "$3" +repage "$WORK/region_b.png"
  count=$(compare -metric AE "$WORK/region_a.png" "$WORK/region_b.png" null: 2>&1 || true)
  echo "${count%% *}"
}
# Result: success when the region ($2) of the screenshot (last) differs from the reference ($1) in more
# than 100 pixels, or equals it.
region_differs() { (($(region_difference "$1" "$3" "$2") > 100)); }
region_equals() { (($(region_difference "$1" "$3" "$2") == 0)); }

# Reads a 1 or 0 for each of the 64 cells, row by row, and prints "column,row " of each cell with a 1.
tiles_set() { awk '$1 == 1 { printf "%d,%d ", (NR - 1) % 8, int((NR - 1) / 8) }'; }

# Prints, cell by cell (row by row, "column,row"), the cells whose pixels differ from the reference's by
# more than 2 percent.
changed_cells() {
  convert "$1" "$2" -compose difference -composite -crop "$CELLS" +repage -threshold 0 -crop 68x68 \
    -format '%[fx:mean > 0.02 ? 1 : 0]\n' info: | tiles_set
}
# Prints the cells that hold the hint's blue ring: many pixels much bluer than red.
ringed_cells() {
  convert "$1" -crop "$CELLS" +repage -fx 'b > 0.7 && b - r > 0.3 ? 1 : 0' -crop 68x68 \
    -format '%[fx:mean * w * h > 100 ? 1 : 0]\n' info: | tiles_set
}
# Prints the number of cells with a brass rim (the best value's plate): pixels of the brass colour.
brass_cells() {
  convert "$1" -crop "$CELLS" +repage -fx 'r > 0.6 && g > 0.45 && r - b > 0.3 ? 1 : 0' -crop 68x68 \
    -format '%[fx:mean * w * h > 40 ? 1 : 0]\n' info: | awk '{ n += $1 } END { print n }'
}
# Result: success when the screenshot (last) shows a ring on exactly one of the cells given.
ring_on_one_of() {
  local rings
  rings=$(ringed_cells "$2")
  [[ $(wc -w <<<"$rings") == 1 && " $1 " == *" ${rings% } "* ]]
}
# Result: success when the cells that differ from the reference ($1) are, in order, the ones given ($2).
changed_cells_are() { [[ "$(changed_cells "$1" "$3")" == "$2 " ]]; }
# Result: success when the folder given holds a record.
saved_record() { compgen -G "$1/tavolen-*.txt" >/dev/null; }
board_cells_are() { [[ $(board_cells "$2") == "$1" ]]; }
# Result: success when the screenshot's board holds six discs: an opening move and its answer.
answered() { [[ $(board_cells "$1" | tr -cd 'LD' | wc -c) == 6 ]]; }
# Prints the widest run of ink-free columns within the first line of the in-window question box's text
# (its pixels of the text's colour, #101010), in pixels: a character the font atlas lacks leaves a
# blank as wide as a glyph, 16 pixels; between drawn glyphs the gaps are a few pixels.
question_text_gap() {
  convert "$1" -alpha off -fill white +opaque '#101010' -fill black -opaque '#101010' txt:- |
    awk -F'[,: ]+' '/#000000/ { if (!found++) top = $2; if ($2 < top + 16) print $1 }' | sort -n -u |
    awk 'NR > 1 && $1 - last - 1 > gap { gap = $1 - last - 1 } { last = $1 } END { print gap + 0 }'
}
# Copies a screenshot of the test's into SHOTS_DIR when that is set, its name after SHOT_PREFIX.
keep_shot() { [[ -z "${SHOTS_DIR:-}" ]] || cp "$WORK/$1.png" "$SHOTS_DIR/${SHOT_PREFIX:-aids}_$1.png"; }

# Goes through the aids from the opening position, the person playing Black against the computer (the
# random player, until L makes it easy), in the game whose working folder is $1 and whose window is
# WINDOW: F1's panel and a key closing it, L's notice and its going, H's ring on one opening move, A's
# values on the four legal cells alone, the hint's move and the answer, undo back to the start and redo,
# and S's record and its notice.
play_the_aids() {
  local dir=$1 hint record move answered_cells letters=abcdefgh
  await shot_shows "$WORK/start.png" board_cells_are "$START_CELLS" || fail "the board did not come"

  # F1: the help panel lies over the board; any key closes it and leaves the board as it was.
  press F1
  await shot_shows "$WORK/help.png" region_differs "$WORK/start.png" "$HELP" || fail "F1 showed no help panel"
  keep_shot help
  press space
  await shot_shows "$WORK/help_closed.png" region_equals "$WORK/start.png" "$BOARD_SIDE" ||
    fail "the help panel stayed: $(region_difference "$WORK/start.png" "$WORK/help_closed.png" "$BOARD_SIDE")"

  # L: the side panel names the new level, then goes back to what it was.
  press l
  await shot_shows "$WORK/level.png" region_differs "$WORK/start.png" "$SIDE_FREE" ||
    fail "L showed no notice"
  keep_shot level
  await shot_shows "$WORK/level_gone.png" region_equals "$WORK/start.png" "$SIDE_FREE" ||
    fail "the level's notice stayed"
  region_equals "$WORK/start.png" "$BOARD_SIDE" "$WORK/level.png" || fail "L changed the board"

  # H: a ring on one of the four opening moves, and the hint in the side panel.
  press h
  await shot_shows "$WORK/hint.png" ring_on_one_of "$OPENING_MOVES" ||
    fail "no ring on an opening move: $(ringed_cells "$WORK/hint.png")"
  await shot_shows "$WORK/hint.png" region_differs "$WORK/start.png" "$SIDE_FREE" ||
    fail "no hint in the side panel"
  hint=$(ringed_cells "$WORK/hint.png")
  hint=${hint% }
  keep_shot hint

  # A: a value on each of the four legal cells and on no other, the best one rimmed in brass.
  press a
  await shot_shows "$WORK/analysis.png" changed_cells_are "$WORK/start.png" "3,2 2,3 5,4 4,5" ||
    fail "values not on the opening moves alone: $(changed_cells "$WORK/start.png" "$WORK/analysis.png")"
  (($(brass_cells "$WORK/analysis.png") >= 1)) || fail "no best value marked"
  keep_shot analysis
  press a
  await shot_shows "$WORK/analysis_off.png" changed_cells_are "$WORK/start.png" "$hint" ||
    fail "A did not take the values away: cells $(changed_cells "$WORK/start.png" "$WORK/analysis_off.png")"

  # The person plays the hint; the computer answers; the ring goes.
  click_cell "${hint%,*}" "${hint#*,}"
  await shot_shows "$WORK/answered.png" answered || fail "no answer to the hint's move"
  [[ -z $(ringed_cells "$WORK/answered.png") ]] || fail "the ring stayed after the move"
  answered_cells=$(board_cells "$WORK/answered.png")

  # Undo takes back both moves: the board side is the start's again. Redo plays them again.
  press BackSpace
  await shot_shows "$WORK/undone.png" region_equals "$WORK/start.png" "$BOARD_SIDE" ||
    fail "undo did not give the start back: $(board_cells "$WORK/undone.png")"
  press ctrl+y
  await shot_shows "$WORK/redone.png" board_cells_are "$answered_cells" ||
    fail "redo gave $(board_cells "$WORK/redone.png")"

  # S: the record in the working folder, named in Log.txt and in the side panel; its move line begins with
  # the hint's move.
  screenshot "$WORK/before_save.png"
  press s
  await saved_record "$dir" || fail "no record in $dir: $(ls "$dir")"
  record=$(compgen -G "$dir/tavolen-*.txt" | head -n 1)
  grep -qF "$(basename "$record")" "$dir/Log.txt" || fail "Log.txt does not name $(basename "$record")"
  move=${letters:${hint%,*}:1}$((${hint#*,} + 1))
  grep -v '^#' "$record" | grep -qx "${move}[a-h][1-8]" || fail "the record's moves: $(cat "$record")"
  await shot_shows "$WORK/saved.png" region_differs "$WORK/before_save.png" "$SIDE_FREE" ||
    fail "no notice of the file"
  keep_shot saved
}
