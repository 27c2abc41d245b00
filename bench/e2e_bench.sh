#!/usr/bin/env bash
# The real game under Xvfb: start-up time, idle CPU on the board screen, peak RSS of a whole game played
# The real game under Xvfb: start-up time, idle CPU on the board screen, peak RSS of a whole game played
# with mouse clicks, frame pacing of the window backend (pacer_bench), and the server's way out of a
# network match (a burst of plain connects, the time from Yes on the quit box to the disconnection
# notice). Each figure is the median of RUNS runs. Prints one FIGURE line per figure, like the other
# benchmarks.
#   bench/e2e_bench.sh BUILD_DIR [RUNS [FIGURE...]]
#     FIGURE: start-up idle rss pacing pacing-scale-2 quit thinker (default: all); pacing-scale-2 runs the
#     pacing on a 1920x1440 display whose Xft.dpi of 192 asks for a window twice the size; thinker runs
#     thinker_bench (the engine's worker thread and the pump's wake-up in the real window).
# BUILD_DIR holds app/tavolen and bench/{exec_timed,plan_game,pacer_bench,quit_probe,thinker_bench};
# PICTURES may name the pictures folder (default: the repository's). KEEP_BENCH=1 keeps the working
# folder with screenshots. The quit figures run in a network namespace of their own (unshare), so the
# game's port 50091 is free and the Server's port mapping stays on the machine.
# GAME=/usr/games/tavolen measures the installed game instead: its launcher makes the working folder the
# game's own folder (through XDG_DATA_HOME) and links the installed pictures there itself.
# GAME_COMMAND runs another build of the game (e.g. "/usr/lib/wine/wine64 /path/tavolen.exe"); then
# FIGURE_PREFIX names it in the figures, which have no budgets of their own.
set -euo pipefail

arguments=("$@")
build=$(cd "$1" && pwd)
runs=${2:-7}
shift $(($# < 2 ? $# : 2))
wanted=" ${*:-start-up idle rss pacing pacing-scale-2 quit thinker} "
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/e2e/x_session.sh"
# The quit figures' server asks the home router to forward its port: they are measured in a network
# namespace of the benchmark's own, where nothing leaves the machine; where none can be made, they are
# left out.
if [[ "$wanted" == *" quit "* ]]; then
  source "$root/tests/e2e/private_network.sh"
  if ! enter_private_network "${arguments[@]}"; then
    echo "e2e_bench: no network namespace of its own can be made here (unshare): no quit figures" >&2
    wanted=${wanted/ quit / }
  fi
fi
pictures=${PICTURES:-$root/pictures}
read -r -a game_command <<<"${GAME_COMMAND:-${GAME:-$build/app/tavolen}}"

export DBUS_SESSION_BUS_ADDRESS=disabled:
export LC_ALL=C.UTF-8

work=$(mktemp -d /tmp/tavolen-bench.XXXXXX)
xvfb_pid=""
game_pid=""

cleanup() {
  stop_game
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [[ -n "${KEEP_BENCH:-}" ]]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

note() { echo "e2e_bench: $*" >&2; }

# Starts Xvfb on a free display and exports DISPLAY. The server does not reset when its last client
# leaves (-noreset), like a desktop's server, which always has other clients: otherwise every run would
# end with a reset that the next start waits out inside its connect, and repaint the framebuffer from
# freshly allocated memory.
start_display() {
  launch_xvfb 120 "$work/xvfb.log" -noreset || { note "no free X display"; exit 1; }
  xvfb_pid=$XVFB_PID
}

# Ends the running game (SIGTERM, then SIGKILL after 5 s) and waits for it.
stop_game() {
  [[ -z "$game_pid" ]] && return 0
  end_process "$game_pid"
  game_pid=""
}

# Starts the game in the working folder (through exec_timed, which notes the time of the exec);
# sets game_pid.
start_game() {
  rm -f "$work/game/Log.txt" "$work/game/exec_time"
  (cd "$work/game" && exec "$build/bench/exec_timed" exec_time "${game_command[@]}") >"$work/game/stdout.log" 2>&1 &
  game_pid=$!
}

# Waits for the game's window, gives it the focus and sets window.
focus_game() {
  window=$(timeout 40 xdotool search --sync --all --onlyvisible --pid "$game_pid" --name '^Tavolen$' 2>/dev/null |
    head -n 1) || {
    note "no window for the game"
    exit 1
  }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.3
}


# Clicks the middle of a board cell, holding the button 60 ms.
click_cell() {
  xdotool mousemove --window "$window" $((84 + 68 * $1)) $((79 + 68 * $2)) mousedown 1
  sleep 0.06
  xdotool mouseup 1
  sleep 0.06
}



# Prints the median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -g |
    awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# Prints "FIGURE<TAB>name<TAB>measured<TAB>budget<TAB>met".
figure() {
  if [[ -n "${FIGURE_PREFIX:-}" ]]; then
    printf 'FIGURE\t%s\t%s\t-\t-\n' "$FIGURE_PREFIX$1" "$2"
  else
    printf 'FIGURE\t%s\t%s\t%s\t%s\n' "$@"
  fi
}

# Prints utime + stime of a process in clock ticks.
cpu_ticks() { awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$1/stat"; }

# For one start, prints the microseconds from the exec to the first present and, of those, the ones
# before the kit started (Log.txt counts its milliseconds from there): loading and linking the program.
measure_start_up() {
  start_game
  local line=""
  for _ in $(seq 500); do
    line=$(grep -a -o '[0-9]*ms: first frame presented at [0-9]*' "$work/game/Log.txt" 2>/dev/null || true)
    [[ -n "$line" ]] && break
    sleep 0.02
  done
  stop_game
  [[ -z "$line" ]] && { note "start-up: no first frame within 10 s"; return 1; }
  local total=$((${line##* } - $(cat "$work/game/exec_time")))
  cp "$work/game/Log.txt" "$work/start-up-$total.log"
  echo "$total $((total - ${line%%ms:*} * 1000))"
}

# CPU of the game, in hundredths of a percent of one core, over 10 s on the board screen without input.
measure_idle() {
  start_game
  focus_game
  choose_two_players
  sleep 1
  local before after started ended
  started=$(date +%s%N)
  before=$(cpu_ticks "$game_pid")
  sleep 10
  after=$(cpu_ticks "$game_pid")
  ended=$(date +%s%N)
  import -window "$window" "$work/idle.png"
  stop_game
  local white black
  white=$(brightness "$work/idle.png" 288 285)
  black=$(brightness "$work/idle.png" 288 353)
  ((white > black + 60)) ||
    note "idle: the screenshot does not show the starting discs (white $white, black $black)"
  echo $(((after - before) * 10 ** 13 / $(getconf CLK_TCK) / (ended - started)))
}

# Peak RSS in kB of a run of the game that plays one whole game (plan_game SEED) with clicks.
measure_peak_rss() {
  start_game
  focus_game
  choose_two_players
  local kind column row
  while read -r kind column row; do
    if [[ "$kind" == pass ]]; then
      sleep 0.2
      press Return
    else
      click_cell "$column" "$row"
    fi
  done < <("$build/bench/plan_game" "$1")
  sleep 0.5
  local peak
  peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status")
  import -window "$window" "$work/end-$1.png"
  stop_game
  question_box_shown "$work/end-$1.png" || note "peak RSS: game $1 did not reach the play-again box"
  echo "$peak"
}

# One thinker_bench run in the game's folder, its window given the focus; prints its FIGURE lines.
report_thinker() {
  (cd "$work/game" && exec "$build/bench/thinker_bench") >"$work/thinker.log" 2>&1 &
  local pid=$! thinker_window
  thinker_window=$(timeout 10 xdotool search --sync --pid "$pid" 2>/dev/null | head -n 1) || true
  [[ -n "$thinker_window" ]] && xdotool windowfocus "$thinker_window" 2>/dev/null || true
  wait "$pid" || { note "thinker_bench failed: $(cat "$work/thinker.log")"; return 1; }
  grep -v '^FIGURE' "$work/thinker.log" >&2 || true
  grep '^FIGURE' "$work/thinker.log"
}

# One pacer_bench run, its figures' names marked with the label given (if any); prints its FIGURE lines.
run_pacer() {
  (cd "$work/game" && exec "$build/bench/pacer_bench" "$@") >"$work/pacer.log" 2>&1 &
  local pid=$!
  local pacer_window
  pacer_window=$(timeout 10 xdotool search --sync --pid "$pid" 2>/dev/null | head -n 1) || true
  [[ -n "$pacer_window" ]] && xdotool windowfocus "$pacer_window" 2>/dev/null || true
  wait "$pid" || { note "pacer_bench failed: $(cat "$work/pacer.log")"; return 1; }
  grep -v '^FIGURE' "$work/pacer.log" >&2 || true
  grep '^FIGURE' "$work/pacer.log"
}

readonly GAME_PORT=50091

# Result (status): 0 when a socket listens on the game's port.
game_port_listening() {
  local hex
  hex=$(printf ':%04X' "$GAME_PORT")
  awk -v port="$hex" '$2 ~ port"$" && $4 == "0A" { found = 1 } END { exit !found }' /proc/net/tcp \
    /proc/net/tcp6 2>/dev/null
}

# One server's way out of a match. The game becomes the server, a plain client (quit_probe hold) plays
# Black's first move; with BURST > 0 that many plain connects follow and are closed again; then the
# client leaves, and the server's player answers Yes on the quit box. Prints the milliseconds from the
# release of Return to the notice, then those of the burst's connects and how many of them took > 0.5 s.
measure_quit() {
  local burst=$1 fifo=$work/hold.fifo
  start_game
  focus_game
  press Return
  press Up Return
  press Down Return
  for _ in $(seq 50); do
    game_port_listening && break
    sleep 0.1
  done
  rm -f "$fifo"
  mkfifo "$fifo"
  "$build/bench/quit_probe" hold "$GAME_PORT" <"$fifo" >"$work/hold.out" &
  local hold_pid=$!
  exec 9>"$fifo"
  for _ in $(seq 50); do
    grep -q held "$work/hold.out" 2>/dev/null && break
    sleep 0.1
  done
  grep -q held "$work/hold.out" || note "quit: the client could not connect"
  sleep 0.5
  local connects="- - -"
  ((burst > 0)) && connects=$("$build/bench/quit_probe" burst "$GAME_PORT" "$burst")
  exec 9>&-
  wait "$hold_pid" || true
  sleep 1
  press Escape
  sleep 0.3
  xdotool keydown Return
  sleep 0.1
  local notice
  notice=$("$build/bench/quit_probe" notice "$window") || notice=-1
  import -window "$window" "$work/quit-notice-$burst.png"
  press space
  stop_game
  echo "$notice ${connects% *}"
}

report_quit() {
  if game_port_listening; then
    note "quit: something listens on port $GAME_PORT already; run the benchmark in its own network namespace"
    return 0
  fi
  local plain=() after_burst=() connects=() slow=() i result
  for ((i = 1; i <= runs; i++)); do
    result=$(measure_quit 0)
    plain+=("${result%% *}")
    result=$(measure_quit 200)
    read -r notice took late <<<"$result"
    after_burst+=("$notice")
    connects+=("$took")
    slow+=("$late")
  done
  note "quit: Yes to notice (ms), client gone first: ${plain[*]}; after a burst: ${after_burst[*]}"
  note "quit: 200 plain connects (ms): ${connects[*]}; of them slower than 0.5 s: ${slow[*]}"
  local median_plain median_burst median_connects
  median_plain=$(median "${plain[@]}")
  median_burst=$(median "${after_burst[@]}")
  median_connects=$(median "${connects[@]}")
  figure "server quits: Yes to the notice, client gone" "$median_plain ms" "<= 16.7 ms (a frame)" \
    "$(awk -v v="$median_plain" 'BEGIN {print (v >= 0 && v <= 16.7) ? "yes" : "NO"}')"
  figure "server quits: Yes to the notice, after 200 connects" "$median_burst ms" "<= 16.7 ms" \
    "$(awk -v v="$median_burst" 'BEGIN {print (v >= 0 && v <= 16.7) ? "yes" : "NO"}')"
  figure "200 plain connects to a server in a match" \
    "$median_connects ms ($(median "${slow[@]}") over 0.5 s)" "< 1000 ms" \
    "$(awk -v v="$median_connects" 'BEGIN {print v < 1000 ? "yes" : "NO"}')"
}

main() {
  [[ -x "${game_command[0]}" ]] || { note "no game at ${game_command[0]}"; exit 1; }
  [[ -f "$pictures/back.png" ]] || note "no pictures in $pictures; the game runs without them"
  mkdir -p "$work/game"
  if [[ -n "${GAME:-}" ]]; then
    mkdir -p "$work/data"
    ln -s "$work/game" "$work/data/tavolen"
    export XDG_DATA_HOME=$work/data
  elif [[ -d "$pictures" ]]; then
    cp -r "$pictures" "$work/game/pictures"
  fi
  start_display
  note "display $DISPLAY, $runs runs per figure"

  [[ "$wanted" == *" start-up "* ]] && report_start_up
  [[ "$wanted" == *" idle "* ]] && report_idle
  [[ "$wanted" == *" rss "* ]] && report_peak_rss
  [[ "$wanted" == *" pacing "* ]] && report_pacing
  [[ "$wanted" == *" pacing-scale-2 "* ]] && report_scaled_pacing
  [[ "$wanted" == *" quit "* ]] && report_quit
  [[ "$wanted" == *" thinker "* ]] && report_thinker
  return 0
}

report_start_up() {
  local totals=() before_kit=() i result
  for ((i = 1; i <= runs; i++)); do
    result=$(measure_start_up)
    totals+=("${result% *}")
    before_kit+=("${result#* }")
  done
  note "start-up (us): ${totals[*]}; of which before the kit started: ${before_kit[*]}"
  local total loading fastest
  total=$(median "${totals[@]}")
  loading=$(median "${before_kit[@]}")
  fastest=$(printf '%s\n' "${totals[@]}" | sort -n | head -n 1)
  note "Log.txt of the median start (its milliseconds count from the kit's start):"
  sed 's/^/    /' "$work/start-up-${total%.*}.log" >&2 2>/dev/null || true
  figure "start-up: exec to first presented frame" \
    "$(awk -v v="$total" -v f="$fastest" 'BEGIN {printf "%.1f ms (fastest %.1f ms)", v / 1000, f / 1000}')" \
    "< 100 ms" "$( ((${total%.*} < 100000)) && echo yes || echo NO)"
  figure "start-up: of that, exec to the kit's start" \
    "$(awk -v v="$loading" 'BEGIN {printf "%.1f ms", v / 1000}')" "-" "-"
}

report_idle() {
  local values=() i
  for ((i = 1; i <= runs; i++)); do values+=("$(measure_idle)"); done
  note "idle CPU (0.01 % of a core): ${values[*]}"
  local idle
  idle=$(median "${values[@]}")
  figure "idle on the board screen, 10 s" \
    "$(awk -v v="$idle" 'BEGIN {printf "%.2f%% of one core", v / 100}')" \
    "<= 0.5%" "$( ((${idle%.*} <= 50)) && echo yes || echo NO)"
}

report_peak_rss() {
  local values=() i
  for ((i = 1; i <= runs; i++)); do values+=("$(measure_peak_rss "$i")"); done
  note "peak RSS (kB): ${values[*]}"
  local rss
  rss=$(median "${values[@]}")
  figure "peak RSS (VmHWM), a whole game by clicks" \
    "$(awk -v v="$rss" 'BEGIN {printf "%.1f MiB (%d kB)", v / 1024, v}')" "< 25 MiB" \
    "$( ((${rss%.*} < 25 * 1024)) && echo yes || echo NO)"
}

report_pacing() {
  local pacing=() i
  for ((i = 1; i <= runs; i++)); do pacing+=("$(run_pacer)"); done
  summarise_pacing "${pacing[@]}"
}

# The pacing in a window of twice the size, on a display of its own that asks for scale 2.
report_scaled_pacing() {
  local main_display=$DISPLAY main_xvfb=$xvfb_pid
  launch_xvfb 220 "$work/xvfb-scaled.log" -noreset -screen 0 1920x1440x24 || { note "no free X display"; exit 1; }
  xvfb_pid=$XVFB_PID
  printf 'Xft.dpi:\t192\n' | xrdb -nocpp -merge
  local pacing=() i
  for ((i = 1; i <= runs; i++)); do pacing+=("$(run_pacer "at window scale 2")"); done
  kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=$main_xvfb
  export DISPLAY=$main_display
  summarise_pacing "${pacing[@]}"
}

# Prints each pacing figure once, with the median of the runs' measured numbers.
summarise_pacing() {
  local name
  printf '%s\n' "$@" | cut -f2 | awk '!seen[$0]++' | while IFS= read -r name; do
    local lines numbers unit budget met_count total
    lines=$(printf '%s\n' "$@" | awk -F'\t' -v n="$name" '$2 == n')
    numbers=$(echo "$lines" | cut -f3 | awk '{print $1 + 0}')
    unit=$(echo "$lines" | head -n 1 | cut -f3 | sed 's/^[0-9.]*//')
    budget=$(echo "$lines" | head -n 1 | cut -f4)
    total=$(echo "$lines" | wc -l)
    met_count=$(echo "$lines" | cut -f5 | grep -c '^yes$' || true)
    local met=-
    if [[ "$(echo "$lines" | head -n 1 | cut -f5)" != "-" ]]; then
      met=$( ((met_count == total)) && echo yes || echo "NO ($met_count of $total runs)")
    fi
    # shellcheck disable=SC2086
    figure "$name" "$(printf '%.2f' "$(median $numbers)")$unit" "$budget" "$met"
  done
}

main
