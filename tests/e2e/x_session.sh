# The parts of driving the real game under Xvfb that the end-to-end tests and the end-to-end benchmark
# share: a server on a free display, keys, the first menus, and reading a pixel of a screenshot.

# Starts Xvfb on a free display from FIRST on, with the extra server options given, logging to LOG;
# exports DISPLAY and sets XVFB_PID. SCREEN_SIZE sets the screen's size (1024x768 by default).
# Result: 0, or 1 when no display could be had.
launch_xvfb() {
  local first=$1 log=$2 display lock
  shift 2
  # Runs side by side (two test runs, a test and a benchmark) choose their displays one at a time, or both
  # could take the same free display before either server holds it. The lock file, made open to all, is
  # only read: a file another user made serves as well.
  (umask 000 && : >>/tmp/tavolen-xvfb.lock) 2>/dev/null || true
  exec {lock}</tmp/tavolen-xvfb.lock
  flock "$lock"
  for display in $(seq "$first" $((first + 100))); do
    [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] && continue
    Xvfb ":$display" -screen 0 "${SCREEN_SIZE:-1024x768}x24" -nolisten tcp "$@" >"$log" 2>&1 {lock}<&- &
    XVFB_PID=$!
    for _ in $(seq 50); do
      [[ -e /tmp/.X11-unix/X$display ]] && break
      sleep 0.1
    done
    # Our own server must answer: one started meanwhile by another run, or one still ending (its files
    # gone, its abstract socket not yet), keeps ours from the display, and ours then ends at once while
    # the other answers. The display's lock file names the server that holds it.
    if DISPLAY=":$display" xset q >/dev/null 2>&1 && kill -0 "$XVFB_PID" 2>/dev/null &&
      [[ "$(tr -d ' ' <"/tmp/.X$display-lock" 2>/dev/null)" == "$XVFB_PID" ]]; then
      export DISPLAY=":$display"
      xset r off
      flock -u "$lock"
      exec {lock}<&-
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  XVFB_PID=""
  flock -u "$lock"
  exec {lock}<&-
  return 1
}

# Ends a child process of this shell: TERM, up to 5 s for it to go, then KILL; reaps it.
end_process() {
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Runs the command given until it succeeds, every 0.1 s, for at most AWAIT_SECONDS (30 by default).
# Result: 0 once it succeeded, 1 when the time ran out. The tests wait with it for what the game shows or
# writes, never for a fixed time: on a busy machine the game may take longer.
await() {
  local deadline=$((SECONDS + ${AWAIT_SECONDS:-30}))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Presses and releases each key given, holding it 100 ms.
press() {
  local key
  for key in "$@"; do
    xdotool keydown "$key"
    sleep 0.1
    xdotool keyup "$key"
    sleep 0.15
  done
}

# Goes from the title screen to a game of two people at one mouse.
choose_two_players() {
  press Return
  press Down Return
  sleep 0.3
}

# Prints the brightness (0-255) of one pixel of a screenshot.
brightness() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.intensity)]" info:
}

# Result: success when the screenshot shows the in-window question box (its title bar's blue covers
# many pixels).
question_box_shown() {
  local share
  share=$(convert "$1" -alpha off -fill black +opaque '#1F4E8C' -fill white -opaque '#1F4E8C' \
    -format '%[fx:int(mean*100000)]' info:)
  ((share > 500))
}
