# Helpers for end-to-end tests of the Windows game under Wine, sourced after lib.sh. A test runs the
# tavolen.exe of the package: WINDOWS_ZIP names the zip (dist/tavolen-<version>-windows-x86_64.zip).
# WINEPREFIX may name a prefix made ready before (scripts/test makes one for the whole run); without it
# the test makes a fresh one of its own.
: "${WINDOWS_ZIP:?WINDOWS_ZIP must name the Windows package}"
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
FONT_FILE=${FONT_FILE:-/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf}
export WINEDEBUG=-all
# Wine starts slowly on a cold prefix.
WINDOW_WAIT=40

stop_own_wineserver() { "$WINESERVER" -k 2>/dev/null || true; }

# Makes the prefix ready: a fresh one in the test's folder unless WINEPREFIX names one, and message
# boxes that draw Japanese: the system font (Tahoma) links to IPAGothic, which Wine lacks on its own.
# The test gets a Wine server of its own, on its display, that stays until the test ends (a program that
# starts while Wine's server is ending fails), and Wine's services start with it holding none of the
# test's output (a service lives as long as the server).
prepare_wine() {
  if [[ -z "${WINEPREFIX:-}" ]]; then
    export WINEPREFIX=$WORK/wineprefix
    "$WINE" wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(tail "$WORK/wineboot.log")"
  fi
  stop_own_wineserver
  "$WINESERVER" -w
  "$WINESERVER" -p
  CLEANUP_HOOKS+=(stop_own_wineserver)
  "$WINE" wineboot </dev/null >>"$WORK/wineboot.log" 2>&1 || fail "Wine's services did not start"
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  if [[ ! -f "$fonts/ipag.ttf" ]]; then
    cp "$FONT_FILE" "$fonts/"
    "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
      /t REG_MULTI_SZ /d 'ipag.ttf,IPAGothic' /f >/dev/null 2>&1 || fail "the font link was not set"
  fi
}

# Unzips the package into a new folder of the test; prints the folder that holds tavolen.exe.
unzip_game() {
  local dir="$WORK/$1"
  mkdir -p "$dir"
  unzip -q "$WINDOWS_ZIP" -d "$dir"
  dirname "$(find "$dir" -name tavolen.exe | head -n 1)"
}

# Starts the Windows game in its folder; sets GAME_PID and WINDOW like start_game.
start_windows_game() {
  start_game "$1" "$WINE" tavolen.exe
}

# Prints the id of the visible message box titled "確認", waiting up to 5 s for it; fails without one.
question_box() {
  local box
  box=$(timeout 30 xdotool search --sync --onlyvisible --name '^確認$' 2>/dev/null | head -n 1) ||
    fail "no message box titled 確認"
  echo "$box"
}

# Result (status): 0 when the text in the screenshot is made of glyphs of many shapes. A font without
# the characters draws each as the same empty box, so its ink falls into few distinct shapes.
shows_real_glyphs() {
  local shapes
  shapes=$(convert "$1" -colorspace gray -threshold 50% -negate -define connected-components:verbose=true \
    -define connected-components:area-threshold=2 -connected-components 8 null: 2>/dev/null |
    awk 'NR > 1 && $NF == "gray(255)" { split($2, size, "+"); print size[1] }' | sort -u | wc -l)
  echo "distinct glyph shapes: $shapes" >&2
  ((shapes >= 6))
}
