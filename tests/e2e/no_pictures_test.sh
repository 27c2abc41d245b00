#!/usr/bin/env bash
# Started from a directory without pictures the game still runs, logs each missing file, and can be
# played; Esc and Yes on the quit box end it with status 0.
source "$(dirname "$0")/lib.sh"

start_display
dir=$(make_game_dir bare)
start_game "$dir"
for picture in back tree wt_s bk_s AI terget wt bk shadow title; do
  grep -q "グラフィックファイル ./pictures/$picture.png がありません" "$dir/Log.txt" ||
    fail "Log.txt does not name $picture.png: $(cat "$dir/Log.txt")"
done
choose_two_players
click_cell 2 3
ask_to_quit "$WORK/asked.png"
press Return  # Yes on the quit box
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after quitting"
echo "PASS"
