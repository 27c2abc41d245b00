#!/usr/bin/env bash
# On a desktop that asks for a larger scale (the Xft.dpi resource, or GDK_SCALE), the window is 840x640
# times that whole scale when it fits the screen, and 840x640 when it does not; in a scaled window a click
# in the middle of a cell plays that cell.
source "$(dirname "$0")/lib.sh"

# Each case: the screen, the Xft.dpi resource ("-" for none), GDK_SCALE ("-" for unset), the window size
# and the scale.
cases=(
  "1920x1440 192 - 1680x1280 2"
  "1024x768 192 - 840x640 1"
  "1920x1440 - 2 1680x1280 2"
)
for case in "${cases[@]}"; do
  read -r screen dpi gdk size scale <<<"$case"
  XVFB_ARGS="-screen 0 ${screen}x24" start_display
  [[ "$dpi" != - ]] && printf 'Xft.dpi:\t%s\n' "$dpi" | xrdb -nocpp -retain -merge
  dir=$(make_game_dir "scale-$screen-$dpi-$gdk" pictures)
  if [[ "$gdk" != - ]]; then GDK_SCALE=$gdk start_game "$dir"; else start_game "$dir"; fi
  geometry=$(xwininfo -id "$WINDOW")
  actual="$(awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}' <<<"$geometry")"
  [[ "$actual" == "$size" ]] || fail "$case: the window is $actual"
  if ((scale > 1)); then
    choose_two_players
    SCALE=$scale play_opening_move "$WORK/before-$scale.png" "$WORK/after-$scale.png"
    counts_before=$(convert "$WORK/before-$scale.png" -crop 200x180+1470+140 +repage -format '%#' info:)
    counts_after=$(convert "$WORK/after-$scale.png" -crop 200x180+1470+140 +repage -format '%#' info:)
    [[ "$counts_before" != "$counts_after" ]] || fail "$case: the counts did not change"
  fi
  kill -TERM "$GAME_PID"
  wait_exit "$GAME_PID"
  [[ "$EXIT_STATUS" == 0 ]] || fail "$case: exit status $EXIT_STATUS"
done
echo "PASS"
