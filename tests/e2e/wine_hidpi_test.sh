#!/usr/bin/env bash
# The Windows game from its package under Wine at 96 and at 192 dpi. It is per-monitor DPI aware, so
# Wine does not stretch it: it scales its window itself by the whole factor the dpi asks for, 840x640
# at 96 dpi and 1680x1280 at 192 dpi on a screen with room for it, every game pixel a sharp square, and
# a click in the middle of a scaled cell plays that cell.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"

XVFB_ARGS="-screen 0 2000x1500x24" start_display wm
prepare_wine

# Wine's dpi for the programs started from now on (the prefix's LogPixels).
set_dpi() {
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "the dpi could not be set"
}
# The prefix may be shared with the tests that follow: it goes back to 96 dpi however the test ends.
ordinary_dpi() { set_dpi 96; }
CLEANUP_HOOKS=(ordinary_dpi "${CLEANUP_HOOKS[@]}")

dir=$(unzip_game hidpi)
# Each case: the dpi, the client area, the scale.
for case in "96 840x640 1" "192 1680x1280 2"; do
  read -r dpi size scale <<<"$case"
  set_dpi "$dpi"
  start_windows_game "$dir"
  actual=$(xwininfo -id "$WINDOW" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  [[ "$actual" == "$size" ]] || fail "$dpi dpi: the client area is $actual"
  grep -q "window: $dpi dpi, scale $scale, client area $size" "$dir/Log.txt" ||
    fail "$dpi dpi: Log.txt does not give the scale: $(cat "$dir/Log.txt")"
  ensure_focus
  choose_two_players
  SCALE=$scale play_opening_move "$WORK/before-$dpi.png" "$WORK/after-$dpi.png"
  [[ -n "${SHOTS_DIR:-}" ]] && cp "$WORK/after-$dpi.png" "$SHOTS_DIR/wine_board_${dpi}dpi.png"
  # Sharp: every square of scale x scale screen pixels holds one colour, so shrinking the screenshot by
  # the scale and growing it again by whole pixels gives it back unchanged.
  convert "$WORK/after-$dpi.png" -sample "$((100 / scale))%" -sample "$((100 * scale))%" \
    "$WORK/resampled-$dpi.png"
  differing=$(compare -metric AE "$WORK/after-$dpi.png" "$WORK/resampled-$dpi.png" null: 2>&1 || true)
  [[ "$differing" == 0 ]] || fail "$dpi dpi: $differing pixels are not whole squares of the scale"
  wmctrl -i -c "$WINDOW"
  wait_exit "$GAME_PID"
  [[ "$EXIT_STATUS" == 0 ]] || fail "$dpi dpi: exit status $EXIT_STATUS"
done
echo "PASS"
