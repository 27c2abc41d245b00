#!/usr/bin/env bash
# Under Wine, the Windows game started without its pictures still runs, logs each missing file and can be
# played; started without its font it logs that, draws no text and plays on. Esc and Yes end it with 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"

start_display wm
prepare_wine

# Plays the opening move with a click, then quits through the quit box.
play_and_quit() {
  ensure_focus
  choose_two_players
  click_cell 2 3
  screenshot "$WORK/$1.png"
  press Escape
  question_box >/dev/null
  press Return
  wait_exit "$GAME_PID"
  [[ "$EXIT_STATUS" == 0 ]] || fail "$1: exit status $EXIT_STATUS after quitting"
}

bare=$(unzip_game bare)
rm -r "$bare/pictures"
start_windows_game "$bare"
for picture in back tree wt_s bk_s AI terget wt bk shadow title; do
  grep -q "グラフィックファイル ./pictures/$picture.png がありません" "$bare/Log.txt" ||
    fail "Log.txt does not name $picture.png: $(cat "$bare/Log.txt")"
done
play_and_quit no_pictures

fontless=$(unzip_game fontless)
rm "$fontless/ipag.ttf"
start_windows_game "$fontless"
grep -q "no IPAGothic font" "$fontless/Log.txt" || fail "Log.txt does not tell of the font: $(cat "$fontless/Log.txt")"
play_and_quit no_font
(( $(disc_brightness "$WORK/no_font.png" 3 3) < 90 )) || fail "without the font the move did not turn (3,3)"
counts=$(convert "$WORK/no_font.png" -crop 100x90+735+70 +repage -threshold 90% -format '%[fx:int(mean*1000)]' info:)
((counts == 0)) || fail "text was drawn without the font ($counts)"
echo "PASS"
