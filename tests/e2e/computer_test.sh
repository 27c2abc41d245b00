#!/usr/bin/env bash
# Keys through the title screen and the menus into a game against the computer, which answers a click.
# The keyboard repeats a held key, as on a desktop: Return held on the title screen counts once.
source "$(dirname "$0")/lib.sh"

start_display
xset r on
dir=$(make_game_dir game pictures)
start_game "$dir"
await shot_shows "$WORK/title.png" menu_is prompt || fail "no title screen: $(menu_state "$WORK/title.png")"

# Held for a second, well past the keyboard's repeat delay: the mode menu shows with the cursor on its
# first item, and stays so once the key is let go.
xdotool keydown Return
await shot_shows "$WORK/held.png" menu_is 300 || fail "no mode menu: $(menu_state "$WORK/held.png")"
sleep 1  # the keyboard repeats the held key meanwhile
screenshot "$WORK/held.png"
xdotool keyup Return
sleep 0.3
screenshot "$WORK/mode_menu.png"
for shot in held mode_menu; do
  state=$(menu_state "$WORK/$shot.png")
  [[ "$state" == 300 ]] || fail "$shot: expected the mode menu, the cursor on its first item; saw '$state'"
done

press Return          # HUMAN VS COM
await shot_shows "$WORK/turn_order.png" menu_is "prompt 300" ||
  fail "expected the turn-order menu, saw '$(menu_state "$WORK/turn_order.png")'"
press Return          # 先行: the person plays Black
await shot_shows "$WORK/start.png" disc_on 3 3 light || fail "the board did not come"
click_cell 2 3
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
# Result: success when the screenshot holds the disc counts given.
discs_are() { [[ $(discs "$2") == "$1" ]]; }
await shot_shows "$WORK/answered.png" discs_are "3 3"
read -r light dark <<<"$(discs "$WORK/answered.png")"
(( light == 3 && dark == 3 )) || fail "expected 3 White and 3 Black discs, saw $light light and $dark dark"
if [[ -n "${SHOTS_DIR:-}" ]]; then
  cp "$WORK/title.png" "$SHOTS_DIR/title.png"
  cp "$WORK/mode_menu.png" "$SHOTS_DIR/mode_menu.png"
  cp "$WORK/answered.png" "$SHOTS_DIR/computer.png"
fi
echo "PASS"
