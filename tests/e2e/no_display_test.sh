#!/usr/bin/env bash
# Without a display to open (none named, or one nobody serves) the game ends with status -1 and says why
# in one line on standard error as well as in Log.txt.
source "$(dirname "$0")/lib.sh"

# A display number nobody serves: no X socket for it.
unserved=
for number in $(seq 170 199); do
  [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
  unserved=:$number
  break
done
[[ -n "$unserved" ]] || fail "no free display number"

for display in "" "$unserved"; do
  dir=$(make_game_dir "display${display//:/-}" pictures)
  status=0
  (cd "$dir" && DISPLAY=$display timeout 20 "$GAME") >"$dir/out.txt" 2>"$dir/err.txt" || status=$?
  [[ "$status" == 255 ]] || fail "DISPLAY='$display': status $status, not 255"
  [[ $(wc -l <"$dir/err.txt") == 1 ]] || fail "DISPLAY='$display': standard error: $(cat "$dir/err.txt")"
  grep -qx "tavolen: cannot open the display \"$display\"" "$dir/err.txt" ||
    fail "DISPLAY='$display': standard error: $(cat "$dir/err.txt")"
  [[ ! -s "$dir/out.txt" ]] || fail "DISPLAY='$display': standard output: $(cat "$dir/out.txt")"
  grep -q "video could not start: cannot open display \"$display\"" "$dir/Log.txt" ||
    fail "DISPLAY='$display': Log.txt: $(cat "$dir/Log.txt")"
done
echo "PASS"
