#!/usr/bin/env bash
# Under Wine, the Windows game started without its pictures still runs, logs each missing file and can be
# played, and Esc and Yes end it with 0. Started without its font it logs that, draws no text and plays
# on, and its close box ends it with 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"

start_display wm
prepare_wine

# Plays the opening move with a click.
play_opening() {
  ensure_focus
  choose_two_players
  click_cell 2 3
  screenshot "$WORK/$1.png"
}

bare=$(unzip_game bare)
rm -r "$bare/pictures"
start_windows_game "$bare"
for picture in back tree wt_s bk_s AI terget wt bk shadow title; do
  grep -q "グラフィックファイル ./pictures/$picture.png がありません" "$bare/Log.txt" ||
    fail "Log.txt does not name $picture.png: $(cat "$bare/Log.txt")"
done
play_opening no_pictures
press Escape
question_box >/dev/null
press Return
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after quitting"

fontless=$(unzip_game fontless)
rm "$fontless/ipag.ttf"
start_windows_game "$fontless"
grep -q "no IPAGothic font" "$fontless/Log.txt" || fail "Log.txt does not tell of the font: $(cat "$fontless/Log.txt")"
play_opening no_font
(( $(disc_brightness "$WORK/no_font.png" 3 3) < 90 )) || fail "without the font the move did not turn (3,3)"
counts=$(convert "$WORK/no_font.png" -crop 100x90+735+70 +repage -threshold 90% -format '%[fx:int(mean*1000)]' info:)
((counts == 0)) || fail "text was drawn without the font ($counts)"
wmctrl -i -c "$WINDOW"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after the close box"
echo "PASS"
