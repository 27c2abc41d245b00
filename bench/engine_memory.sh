#!/usr/bin/env bash
# Peak resident memory of tavolen-engine at each level, playing one whole game against itself through
# the Go Text Protocol (genmove for each colour in turn until both pass), read from the kernel's VmHWM.
#   engine_memory.sh BUILD_DIR
set -euo pipefail
engine=$1/engine/cli/tavolen-engine

# Plays the game at level $1 and prints its figure.
measure() {
  local level=$1 colour=black passes=0 moves=0 reply blank hwm
  coproc ENGINE { exec "$engine" --level "$level"; }
  local pid=$ENGINE_PID
  while ((passes < 2 && moves < 130)); do
    echo "genmove $colour" >&"${ENGINE[1]}"
    read -r reply <&"${ENGINE[0]}"
    read -r blank <&"${ENGINE[0]}"
    [[ $reply == "= pass" ]] && passes=$((passes + 1)) || passes=0
    [[ $reply == "="* ]] || { echo "engine_memory: $level answered '$reply'" >&2; return 1; }
    moves=$((moves + 1))
    [[ $colour == black ]] && colour=white || colour=black
  done
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  echo "quit" >&"${ENGINE[1]}"
  wait "$pid" || true
  local megabytes
  megabytes=$(awk -v kb="$hwm" 'BEGIN { printf "%.1f", kb / 1024 }')
  printf '%-7s %3d replies, peak RSS %s MB\n' "$level" "$moves" "$megabytes"
  printf 'FIGURE\tengine: tavolen-engine peak RSS, %s\t%s MB\t< 64 MB\t%s\n' "$level" "$megabytes" \
    "$( ((hwm < 65536)) && echo yes || echo NO)"
}

for level in easy medium hard expert; do
  measure "$level"
done
