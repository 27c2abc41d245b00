#!/usr/bin/env bash
# The installed form of tavolen-engine as a front end meets it: GTP and NBoard over a pipe, --solve on a
# file, --analyse of a game's record, the options and exit statuses.
#   program_test.sh TAVOLEN_ENGINE
set -euo pipefail
engine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# GTP: a short exchange, answered in order; genmove names a cell; quit ends the program with status 0.
printf '1 name\n2 play black d3\n3 genmove white\n4 quit\n5 name\n' | "$engine" --level medium >"$work/gtp.out"
grep -qx '=1 Tavolen' "$work/gtp.out" || fail "name: $(cat "$work/gtp.out")"
grep -qx '=2 ' "$work/gtp.out" || fail "play"
grep -qxE '=3 [a-h][1-8]' "$work/gtp.out" || fail "genmove"
grep -qx '=4 ' "$work/gtp.out" || fail "quit"
if grep -q '^=5' "$work/gtp.out"; then fail "answered after quit"; fi

# Hostile input: NUL bytes, a very long line, huge numbers; the session lives on and answers.
{ printf 'na\0me\n'; head -c 100000 /dev/zero | tr '\0' 'x'; printf '\n99999999999999999999999999 boardsize 99999999999999999999\nname\n'; } \
  | "$engine" --level easy >"$work/hostile.out"
[[ $(grep -c '^= Tavolen' "$work/hostile.out") == 2 ]] || fail "hostile input: $(cat "$work/hostile.out")"

# NBoard: the first line chooses the protocol; a game set in GGF, go and hint answered from it, a bad
# game and an unknown command each named in a status line, and pong last, after everything before it.
start="$(printf -- '-%.0s' $(seq 27))O*------*O$(printf -- '-%.0s' $(seq 27))"
printf 'nboard 2\r\nset depth 2\r\nset game (;GM[Othello]PC[x]DT[x]PB[a]PW[b]RE[?]TI[0]TY[8]BO[8 %s *]B[F5/0.00/1.2];)\r\ngo\r\nhint 2\r\nset game (;BO[8 --];)\r\nbogus\r\nping 7\r\n' "$start" \
  | "$engine" --threads 1 >"$work/nboard.out"
grep -qx 'set myname Tavolen' "$work/nboard.out" || fail "nboard: $(cat "$work/nboard.out")"
grep -qxE '=== (D6|F4|F6)/-?[0-9]+\.[0-9]{2}/[0-9]+\.[0-9]{2}' "$work/nboard.out" || fail "nboard go: $(cat "$work/nboard.out")"
[[ $(grep -cE '^search (D6|F4|F6) -?[0-9]+\.[0-9]{2} 0 [0-9]+$' "$work/nboard.out") == 2 ]] || fail "nboard hint"
grep -q '^status set game: BO' "$work/nboard.out" || fail "nboard bad game"
grep -qx 'status unknown command bogus' "$work/nboard.out" || fail "nboard unknown command"
[[ $(tail -1 "$work/nboard.out") == 'pong 7' ]] || fail "nboard pong: $(cat "$work/nboard.out")"
if grep -q '^=[0-9 ]' "$work/nboard.out"; then fail "GTP answers in an NBoard session"; fi

# --solve: two positions, a comment, a bad line; the bad line is named on stderr and the status is 1.
{
  echo '% two positions'
  echo "-O$(printf 'X%.0s' $(seq 61))- X"
  echo 'bad'
  echo "-O$(printf 'X%.0s' $(seq 61))- O"
} >"$work/positions.txt"
status=0
"$engine" --solve "$work/positions.txt" >"$work/solve.out" 2>"$work/solve.err" || status=$?
[[ $status == 1 ]] || fail "--solve status $status"
grep -qE '^2 a1 \+64 [0-9]+ [0-9.]+$' "$work/solve.out" || fail "--solve: $(cat "$work/solve.out")"
grep -qE '^4 pass -64 [0-9]+ [0-9.]+$' "$work/solve.out" || fail "--solve pass: $(cat "$work/solve.out")"
grep -q '^line 3: ' "$work/solve.err" || fail "--solve bad line: $(cat "$work/solve.err")"
sed -i 3d "$work/positions.txt"
"$engine" --solve "$work/positions.txt" >/dev/null || fail "--solve of good lines only"
if "$engine" --solve "$work/missing.txt" 2>/dev/null; then fail "--solve of a missing file"; fi

# --analyse: a game that ends early, each move valued and the result named; a move after its end is an
# error naming the move, with status 1; so is a missing file.
echo '# Black takes every disc' >"$work/record.txt"
echo 'd3c3b3d2e1d6d7e3f4' >>"$work/record.txt"
"$engine" --analyse "$work/record.txt" --time 0.05 --threads 2 >"$work/analyse.out" || fail "--analyse status"
grep -qE '^ +9  Black  f4 +\+64 exact +f4 +\+64 exact +0$' "$work/analyse.out" || fail "--analyse: $(cat "$work/analyse.out")"
grep -qx 'Game over: Black 13, White 0: Black wins.' "$work/analyse.out" || fail "--analyse end"
grep -qE '^  move 8, White e3: lost [0-9]+ ' "$work/analyse.out" || fail "--analyse worst moves"
echo 'd3c3b3d2e1d6d7e3f4a1' >"$work/record.txt"
status=0
"$engine" --analyse "$work/record.txt" >"$work/analyse.out" 2>"$work/analyse.err" || status=$?
[[ $status == 1 && ! -s "$work/analyse.out" ]] || fail "--analyse after the end: status $status"
grep -qx 'tavolen-engine: line 1: move 10: a1 comes after the end of the game' "$work/analyse.err" \
  || fail "--analyse after the end: $(cat "$work/analyse.err")"
if "$engine" --analyse "$work/missing.txt" 2>/dev/null; then fail "--analyse of a missing file"; fi

# Options.
"$engine" --help | grep -q -- '--solve FILE' || fail "--help"
"$engine" --help | grep -q -- '--analyse FILE \[--time SECONDS\]' || fail "--help of --analyse"
"$engine" --threads 2 --solve "$work/positions.txt" >"$work/threads.out" || fail "--threads 2 --solve status"
grep -qE '^2 a1 \+64 ' "$work/threads.out" || fail "--threads 2 --solve: $(cat "$work/threads.out")"
"$engine" --version | grep -qE '^tavolen-engine [0-9]' || fail "--version"
"$engine" --version | grep -qE '^solver built for .' || fail "--version names the solver's instructions"
TAVOLEN_CPU_PATHS=plain "$engine" --version | grep -qx 'solver built for plain x86-64' ||
  fail "TAVOLEN_CPU_PATHS=plain: $(TAVOLEN_CPU_PATHS=plain "$engine" --version)"
# --time: the start position stops after a tenth of a second and its line says so.
echo "---------------------------OX------XO--------------------------- X" >"$work/start.txt"
"$engine" --solve "$work/start.txt" --time 0.1 --threads 1 >"$work/time.out" || fail "--time status"
grep -qE '^1 [a-h][1-8] [^ ]+ [0-9]+ [0-9.]+ stopped$' "$work/time.out" || fail "--time: $(cat "$work/time.out")"
# --solve far from the end, exact and quick: 29 empty cells where White wins by 62 (one thread and
# four), 62 where Black's only move takes White's last disc, 63 where neither side can move.
{
  echo "----O-------XXX------XO---XXXXXO-XXXXXX---XXXXXX-XXXXXXXX-X--X-O O"
  echo "$(printf -- '-%.0s' $(seq 27))XO$(printf -- '-%.0s' $(seq 35)) X"
  echo "$(printf -- '-%.0s' $(seq 27))X$(printf -- '-%.0s' $(seq 36)) O"
} >"$work/deep.txt"
for threads in 1 4; do
  "$engine" --solve "$work/deep.txt" --threads $threads >"$work/deep.out" || fail "--solve far from the end status"
  grep -qE '^1 [a-h][1-8] \+62 [0-9]+ [0-9.]+$' "$work/deep.out" || fail "--solve of 29 empty cells: $(cat "$work/deep.out")"
  grep -qE '^2 f4 \+64 [0-9]+ [0-9.]+$' "$work/deep.out" || fail "--solve of 62 empty cells: $(cat "$work/deep.out")"
  grep -qE '^3 pass -64 [0-9]+ [0-9.]+$' "$work/deep.out" || fail "--solve of a game over: $(cat "$work/deep.out")"
done
for bad in "--level" "--level grand" "--colour" "--solve" "--threads" "--threads 65" "--threads two" "--threads 0" \
  "--analyse" "--time" "--time 0" "--time -1" "--time 1e3" "--time 0.001" "--time 2s"; do
  status=0
  # shellcheck disable=SC2086
  "$engine" $bad </dev/null >/dev/null 2>&1 || status=$?
  [[ $status == 2 ]] || fail "$bad gave status $status"
done
echo "tavolen-engine: every check passed"
