# Helpers for end-to-end tests: the real game in a real window under Xvfb, driven with xdotool.
# A test sources this file with GAME set to the game's binary and PICTURES to the pictures folder.
set -euo pipefail

export DBUS_SESSION_BUS_ADDRESS=disabled:
export LC_ALL=C.UTF-8

WORK=$(mktemp -d /tmp/tavolen-e2e.XXXXXX)
XVFB_PIDS=()
GAME_PIDS=()

cleanup() {
  local pid
  for pid in "${GAME_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  sleep 0.2
  for pid in "${GAME_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  for pid in "${XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n "${KEEP_E2E:-}" ]]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts an Xvfb on a free display and exports DISPLAY. With "wm", openbox runs on it too. XVFB_ARGS may
# hold more options for the server.
start_display() {
  local display
  for display in $(seq 90 190); do
    [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] && continue
    # shellcheck disable=SC2086
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp ${XVFB_ARGS:-} >"$WORK/xvfb-$display.log" 2>&1 &
    XVFB_PIDS+=($!)
    for _ in $(seq 50); do
      [[ -e /tmp/.X11-unix/X$display ]] && break
      sleep 0.1
    done
    if DISPLAY=":$display" xset q >/dev/null 2>&1; then
      export DISPLAY=":$display"
      xset r off
      if [[ "${1:-}" == wm ]]; then
        openbox >"$WORK/openbox.log" 2>&1 &
        XVFB_PIDS+=($!)
        sleep 0.5
      fi
      return 0
    fi
  done
  fail "no free X display"
}

# Makes a working directory for one copy of the game; with "pictures" it holds the game's pictures.
make_game_dir() {
  local dir="$WORK/$1"
  mkdir -p "$dir"
  [[ "${2:-}" == pictures ]] && cp -r "$PICTURES" "$dir/pictures"
  echo "$dir"
}

# Starts the game in a directory; sets GAME_PID and WINDOW (its window's id).
start_game() {
  (cd "$1" && exec "$GAME") >"$1/stdout.log" 2>&1 &
  GAME_PID=$!
  GAME_PIDS+=("$GAME_PID")
  WINDOW=$(timeout 10 xdotool search --sync --pid "$GAME_PID" 2>/dev/null | head -n 1) ||
    fail "no window for the game in $1"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  sleep 0.3
}

press() {
  local key
  for key in "$@"; do
    xdotool keydown "$key"
    sleep 0.1
    xdotool keyup "$key"
    sleep 0.15
  done
}

# Clicks at (x, y) in the game window's client area, holding the button about 100 ms.
click_at() {
  xdotool mousemove --window "$WINDOW" "$1" "$2"
  sleep 0.05
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}

# Clicks the middle of a board cell.
click_cell() { click_at $((84 + 68 * $1)) $((79 + 68 * $2)); }

# Saves the game window's client area as a PNG.
screenshot() {
  sleep 0.1
  import -window "$WINDOW" "$1"
}

# Prints the brightness (0-255) of one pixel of a screenshot.
brightness() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.intensity)]" info:
}

# Prints the brightness of a disc on a cell, sampled off the cell's centre, clear of the hint dot.
disc_brightness() {
  brightness "$1" $((84 + 68 * $2 + 15)) $((79 + 68 * $3 - 12))
}

# Waits up to 10 s for a child process to end and sets EXIT_STATUS to its exit status.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "process $1 did not end"
  EXIT_STATUS=0
  wait "$1" || EXIT_STATUS=$?
}

# Goes from the title screen to a game of two people at one mouse.
choose_two_players() {
  press Return
  press Down Return
  sleep 0.2
}
