#!/usr/bin/env bash
# The Debian package, installed: lintian has no error to report on it; apt installs it with its
# dependencies; tavolen-engine is on an ordinary user's PATH and answers; an ordinary user with a fresh
# home starts `tavolen` from their PATH in a folder that has
# nothing to do with the game, under Xvfb, and sees the title picture in a window that carries the icon and
# the desktop entry's window class; Log.txt is in the user's own folder; the quit box ends the game with
# status 0. A user who has put their own pictures folder there plays with it, and it is left as it was.
# Removing the package removes the program and leaves the users' folders alone. Needs root (or sudo).
#   installed_test.sh DEB
set -euo pipefail
deb=$(realpath "$1")
source "$(dirname "$0")/../e2e/lib.sh"
chmod 755 "$WORK"

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive

remove_package() {
  "${as_root[@]}" apt-get remove -y -qq tavolen >/dev/null 2>&1 || true
}
trap 'remove_package; cleanup' EXIT

echo "== lintian"
lintian_status=0
lintian --fail-on error --display-info "$deb" >"$WORK/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$WORK/lintian.log" || true
[[ "$lintian_status" == 0 ]] || fail "lintian found errors (status $lintian_status)"

echo "== install"
"${as_root[@]}" apt-get install -y -qq "$deb" >"$WORK/apt.log" 2>&1 || fail "apt-get install: $(cat "$WORK/apt.log")"
launcher=$(dpkg -L tavolen | grep '/tavolen$' | grep -v '/lib/' | head -n 1)
desktop_entry=$(dpkg -L tavolen | grep '\.desktop$')
installed_pictures=$(dpkg -L tavolen | grep '/pictures$')

# The user: `nobody` when this runs as root, with the PATH that this system gives its users.
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
user_path=${user_path:-/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games}
as_user=()
[[ $(id -u) -eq 0 ]] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
[[ "$(env -i PATH="$user_path" sh -c 'command -v tavolen')" == "$launcher" ]] ||
  fail "tavolen on the user's PATH is not the installed $launcher"
# The engine on the command line is on the user's PATH too, and answers the Go Text Protocol.
[[ "$(env -i PATH="$user_path" sh -c 'command -v tavolen-engine')" == /usr/games/tavolen-engine ]] ||
  fail "tavolen-engine is not on the user's PATH"
[[ "$(printf 'name\nquit\n' | "${as_user[@]}" env -i PATH="$user_path" tavolen-engine --level easy | head -n 1)" == "= Tavolen" ]] ||
  fail "the installed tavolen-engine does not answer"

# Makes a fresh home for the user.
make_home() {
  mkdir -p "$WORK/$1"
  [[ ${#as_user[@]} -gt 0 ]] && chown nobody:nogroup "$WORK/$1"
  echo "$WORK/$1"
}

# Starts `tavolen` as the user with HOME $1, in a folder of root's that the user cannot write to; sets
# GAME_PID and WINDOW.
start_installed() {
  mkdir -p "$WORK/elsewhere"
  (cd "$WORK/elsewhere" &&
    exec "${as_user[@]}" env -i HOME="$1" PATH="$user_path" DISPLAY="$DISPLAY" LANG=C.UTF-8 tavolen) \
    >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  GAME_PIDS+=("$GAME_PID")
  WINDOW=$(timeout 10 xdotool search --sync --pid "$GAME_PID" 2>/dev/null | head -n 1) ||
    fail "no window for the installed game: $(cat "$WORK/game.log")"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  sleep 0.5
}

# Prints how many pixels of the top of a screenshot (above the title screen's prompt) differ from the
# same part of a picture.
top_differs_from() {
  convert "$1" -crop 840x220+0+0 +repage "$WORK/top-shown.png"
  convert "$2" -crop 840x220+0+0 +repage "$WORK/top-picture.png"
  compare -metric AE -fuzz 3% "$WORK/top-shown.png" "$WORK/top-picture.png" null: 2>&1 || true
}

# Prints the window icon of side 16 that the window carries, one 0xAARRGGBB word a line, and the same of the
# installed 16x16 icon file after it.
window_icon_16() {
  xprop -id "$WINDOW" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
    sed 's/^_NET_WM_ICON=//' | tr ',' '\n' | sed -n '3,258p' | awk '{printf "0x%08X\n", $1}'
}
icon_file_16() {
  convert "$(dirname "$desktop_entry")/../icons/hicolor/16x16/apps/tavolen.png" -depth 8 txt:- |
    sed -n 's/.*#\([0-9A-F]\{6\}\)\([0-9A-F]\{2\}\) .*/0x\2\1/p'
}

echo "== a fresh home"
start_display wm
home=$(make_home home)
start_installed "$home"
folder=$home/.local/share/tavolen
screenshot "$WORK/title.png"
[[ -n "${SHOTS_DIR:-}" ]] && cp "$WORK/title.png" "$SHOTS_DIR/installed-title.png"
differing=$(top_differs_from "$WORK/title.png" "$installed_pictures/title.png")
[[ "$differing" == 0 ]] || fail "the window does not show the title picture ($differing pixels differ)"
grep -q "first frame presented at" "$folder/Log.txt" || fail "no Log.txt in $folder"
[[ ! -e "$WORK/elsewhere/Log.txt" ]] || fail "Log.txt was written in the starting folder"
[[ "$(readlink "$folder/pictures")" == "$installed_pictures" ]] || fail "pictures in $folder: $(ls -l "$folder")"
window_class=$(xprop -id "$WINDOW" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
grep -qx "StartupWMClass=$window_class" "$desktop_entry" || fail "window class $window_class is not the entry's"
icon=$(window_icon_16)
[[ $(wc -l <<<"$icon") == 256 && "$icon" == "$(icon_file_16)" ]] || fail "the window's 16x16 icon is not the installed one"
choose_two_players
press Escape
press Return
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "status $EXIT_STATUS after quitting, log: $(cat "$WORK/game.log")"

echo "== a home with the user's own pictures"
home=$(make_home own)
own=$home/.local/share/tavolen/pictures
mkdir -p "$own"
cp "$installed_pictures"/*.png "$own/"
convert -size 840x640 xc:'#C03020' "$own/title.png"
[[ ${#as_user[@]} -gt 0 ]] && chown -R nobody:nogroup "$home/.local"
before=$(cd "$own" && ls -l --time-style=+%s.%N && md5sum ./*)
start_installed "$home"
screenshot "$WORK/own-title.png"
[[ -n "${SHOTS_DIR:-}" ]] && cp "$WORK/own-title.png" "$SHOTS_DIR/installed-own-title.png"
differing=$(top_differs_from "$WORK/own-title.png" "$own/title.png")
[[ "$differing" == 0 ]] || fail "the window does not show the user's own title picture ($differing pixels differ)"
wmctrl -i -c "$WINDOW"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "status $EXIT_STATUS after closing the window"
[[ -d "$own" && ! -L "$own" && "$(cd "$own" && ls -l --time-style=+%s.%N && md5sum ./*)" == "$before" ]] ||
  fail "the user's own pictures folder was changed"

echo "== remove"
"${as_root[@]}" apt-get remove -y -qq tavolen >/dev/null
[[ ! -e "$launcher" && ! -e "$installed_pictures" ]] || fail "removing the package left the program"
[[ -f "$WORK/home/.local/share/tavolen/Log.txt" && -d "$own" ]] || fail "removing the package touched a home"
echo "PASS"
