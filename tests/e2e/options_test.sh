#!/usr/bin/env bash
# The command line of the real program: --help and --version print to stdout and end with status 0; a
# mistake prints one line on stderr and ends with status 2. Neither opens a window (there is no display
# here: a run that tried would end with 255) nor touches Log.txt.
source "$(dirname "$0")/lib.sh"

dir=$(make_game_dir options)
echo "a line left from an earlier run" >"$dir/Log.txt"
cp "$dir/Log.txt" "$WORK/log-before"

# Runs the game in its folder without a display: status to STATUS, its output to out and err.
run_game() {
  STATUS=0
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY "$GAME" "$@") >"$WORK/out" 2>"$WORK/err" || STATUS=$?
}

# Fails unless the folder holds nothing but the Log.txt of before.
folder_untouched() {
  cmp -s "$dir/Log.txt" "$WORK/log-before" || fail "$*: Log.txt changed: $(cat "$dir/Log.txt")"
  [[ $(ls -A "$dir") == Log.txt ]] || fail "$*: the folder holds $(ls -A "$dir")"
}

run_game --help
[[ $STATUS == 0 ]] || fail "--help: status $STATUS"
grep -q "^Usage: tavolen \[--computer=LEVEL\]" "$WORK/out" || fail "--help printed: $(cat "$WORK/out")"
grep -q "random.*easy, medium, hard or expert" "$WORK/out" || fail "--help does not name the levels"
[[ ! -s "$WORK/err" ]] || fail "--help wrote to stderr: $(cat "$WORK/err")"
folder_untouched --help

run_game --version
[[ $STATUS == 0 ]] || fail "--version: status $STATUS"
grep -qx "tavolen [0-9][0-9.]*" "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"
folder_untouched --version

# Each mistake, and a part of the line that names it.
mistakes=(
  "--bogus|unknown option '--bogus'; the options are --computer=LEVEL, --help and --version"
  "--computer=grandmaster|unknown level 'grandmaster' for --computer; choose random, easy, medium, hard or expert"
  "--computer|--computer needs a level"
  "--computer=|--computer needs a level"
  "--computer easy --computer=hard|--computer is given more than once"
  "hard|unexpected argument 'hard'"
)
for mistake in "${mistakes[@]}"; do
  arguments=${mistake%%|*}
  # shellcheck disable=SC2086
  run_game $arguments
  [[ $STATUS == 2 ]] || fail "$arguments: status $STATUS"
  [[ $(wc -l <"$WORK/err") == 1 ]] || fail "$arguments: stderr is not one line: $(cat "$WORK/err")"
  grep -qF "tavolen: ${mistake#*|}" "$WORK/err" || fail "$arguments: stderr says $(cat "$WORK/err")"
  [[ ! -s "$WORK/out" ]] || fail "$arguments: wrote to stdout"
  folder_untouched "$arguments"
done
echo "PASS"
