#!/usr/bin/env bash
# Keys through the title screen and the menus into a game against the computer, which answers a click.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(make_game_dir game pictures)
start_game "$dir"
screenshot "$WORK/title.png"
press Return
screenshot "$WORK/mode_menu.png"
press Return          # HUMAN VS COM
press Return          # 先行: the person plays Black
sleep 0.3
screenshot "$WORK/start.png"
click_cell 2 3
sleep 0.3
screenshot "$WORK/answered.png"
# Every answer to Black's opening move turns one disc: three discs of each colour. Count the light and
# dark disc centres on the board.
discs() {
  local shot=$1 light=0 dark=0 column row value
  for column in 0 1 2 3 4 5 6 7; do
    for row in 0 1 2 3 4 5 6 7; do
      value=$(disc_brightness "$shot" "$column" "$row")
      if (( value > 200 )); then light=$((light + 1)); elif (( value < 60 )); then dark=$((dark + 1)); fi
    done
  done
  echo "$light $dark"
}
read -r light dark <<<"$(discs "$WORK/answered.png")"
(( light == 3 && dark == 3 )) || fail "expected 3 White and 3 Black discs, saw $light light and $dark dark"
if [[ -n "${SHOTS_DIR:-}" ]]; then
  cp "$WORK/title.png" "$SHOTS_DIR/title.png"
  cp "$WORK/mode_menu.png" "$SHOTS_DIR/mode_menu.png"
  cp "$WORK/answered.png" "$SHOTS_DIR/computer.png"
fi
echo "PASS"
