#!/usr/bin/env bash
# A quit signal ends the game cleanly, with status 0, wherever it waits: for a key on the title screen,
# asleep on an idle board screen, or in the quit box. An X server that goes away ends it with status 1
# and a line in Log.txt, not with an abort.
source "$(dirname "$0")/lib.sh"

start_display

# Each case: where the game is when the signal comes, and the signal.
cases=("title TERM" "board INT" "question HUP")
for case in "${cases[@]}"; do
  read -r place signal <<<"$case"
  dir=$(make_game_dir "$place" pictures)
  start_game "$dir"
  [[ "$place" != title ]] && choose_two_players
  [[ "$place" == question ]] && ask_to_quit "$WORK/question.png"
  # On the board the game sleeps until an event once its frames repeat; give it time to fall asleep.
  sleep 0.5
  kill -"$signal" "$GAME_PID"
  wait_exit "$GAME_PID"
  [[ "$EXIT_STATUS" == 0 ]] || fail "$place: exit status $EXIT_STATUS after SIG$signal"
  grep -q "first frame presented at" "$dir/Log.txt" || fail "$place: Log.txt lost: $(cat "$dir/Log.txt")"
done

start_display
dir=$(make_game_dir lost pictures)
start_game "$dir"
choose_two_players
kill "${XVFB_PIDS[-1]}"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 1 ]] || fail "display lost: exit status $EXIT_STATUS"
grep -q "connection to the X server was lost" "$dir/Log.txt" || fail "display lost: $(cat "$dir/Log.txt")"
echo "PASS"
