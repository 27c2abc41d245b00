#!/usr/bin/env bash
# The Windows installer under Wine (the setup program beside the zip): an older version installed
# silently, the player's IP.dat written, then this version installed over it (the older version's files
# go, IP.dat stays); the Start-menu entries' targets, arguments and working folders; the game started from
# its entry (its window, the title screen with its pictures, Log.txt in the player's folder); and the
# silent uninstall (program files, entries and the Apps listing gone, IP.dat kept). The program's
# resources are checked on the way: the icon in every size from 16 to 256 pixels, the version, the manifest.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wine.sh"
SETUP=${WINDOWS_ZIP%.zip}-setup.exe
MAKE_INSTALLER=$(dirname "$0")/../../packaging/windows/make-installer
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavolen'
[[ -f "$SETUP" ]] || fail "no setup program beside the zip: $SETUP"

start_display wm
prepare_wine

# Prints the Linux path of a Windows folder named by an environment variable of Wine's (e.g. APPDATA).
wine_folder() {
  "$WINE" winepath -u "$("$WINE" cmd /c echo "%$1%" | tr -d '\r')" 2>/dev/null
}

# Prints a value of the uninstall key, or nothing.
listed() {
  "$WINE" reg query "$UNINSTALL_KEY" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { $1 = $2 = ""; sub(/^ +/, ""); print }'
}

# Prints the fields of a shell link (.lnk) one a line: target=, arguments=, folder= (the working
# folder). The target is the LinkInfo's local path; the others are the link's Unicode strings.
link_fields() {
  local -a byte
  mapfile -t byte < <(od -An -v -tu1 -w1 "$1" | tr -d ' ')
  u16() { echo $((byte[$1] | byte[$1 + 1] << 8)); }
  u32() { echo $(($(u16 "$1") | $(u16 $(($1 + 2))) << 16)); }
  # The characters of the bytes from $1 on, every $2-th, until a zero byte or $3 characters.
  characters() {
    local i=$1 text=""
    for ((; byte[i] != 0 && ${#text} < $3; i += $2)); do text+=$(printf "\\$(printf %03o "${byte[i]}")"); done
    echo "$text"
  }
  local flags position count bit
  flags=$(u32 20)
  position=76
  if ((flags & 1)); then position=$((position + 2 + $(u16 $position))); fi
  if ((flags & 2)); then
    echo "target=$(characters $((position + $(u32 $((position + 16))))) 1 4096)"
    position=$((position + $(u32 $position)))
  fi
  for bit in 4:name 8:relative 16:folder 32:arguments 64:icon; do
    ((flags & ${bit%%:*})) || continue
    count=$(u16 $position)
    echo "${bit#*:}=$(characters $((position + 2)) 2 "$count")"
    position=$((position + 2 + 2 * count))
  done
}

# Runs an uninstaller silently; it copies itself away and returns at once, so this waits until the
# program folder has gone (at most 20 s).
uninstall() {
  "$WINE" "$1/uninstall.exe" /S
  for _ in $(seq 100); do
    [[ -e "$1" ]] || return 0
    sleep 0.2
  done
  fail "the uninstaller left $1: $(find "$1")"
}

local_data=$(wine_folder LOCALAPPDATA)
menu="$(wine_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Tavolen"
programs=$local_data/Programs/Tavolen
player=$local_data/Tavolen
[[ -d "$local_data" ]] || fail "no LOCALAPPDATA folder in the prefix"
rm -rf "$programs" "$player" "$menu"
# (sed reads the whole list: a reader that stopped early would end unzip with SIGPIPE, and the test.)
version=$(unzip -Z1 "$WINDOWS_ZIP" | sed -n '1s|^tavolen-\([0-9.]*\)-windows-x86_64/.*|\1|p')

# The package's files, and the program's icon resource in every size.
package=$(unzip_game package)
wrestool -x -t14 "$package/tavolen.exe" -o "$WORK/tavolen.ico" || fail "tavolen.exe holds no icon"
sizes=$(icotool -l "$WORK/tavolen.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
[[ "$sizes" == "16 24 32 48 64 128 256 " ]] || fail "the icon's sizes are $sizes"
# Its version information gives the package's version; its manifest the themed controls, Windows 10 and
# 11, no elevation and per-monitor DPI awareness.
wrestool -x --raw -t16 "$package/tavolen.exe" | strings -el | grep -x "$version" >/dev/null ||
  fail "tavolen.exe's version information lacks $version"
manifest=$(wrestool -x --raw -t24 "$package/tavolen.exe")
for part in Microsoft.Windows.Common-Controls '"asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' PerMonitorV2; do
  grep -qF "$part" <<<"$manifest" || fail "tavolen.exe's manifest lacks $part"
done

# An older version, with a file this one no longer has.
older=$WORK/older
cp -r "$package" "$older"
echo "only in the older version" >"$older/older-notes.txt"
"$MAKE_INSTALLER" 0.9.0 "$older" "$WORK/tavolen.ico" "$WORK/older-setup.exe" 2>"$WORK/makensis.log" ||
  fail "the older installer was not made: $(tail "$WORK/makensis.log")"
"$WINE" "$WORK/older-setup.exe" /S || fail "the older version's silent install failed"
[[ $(listed DisplayVersion) == 0.9.0 ]] || fail "the older version is not listed: $(listed DisplayVersion)"
[[ -f "$programs/older-notes.txt" ]] || fail "the older version was not installed in $programs"
printf '192.0.2.7\r\n' >"$player/IP.dat"

# This version over it, silently.
"$WINE" "$SETUP" /S || fail "the silent install failed"
[[ $(listed DisplayVersion) == "$version" ]] || fail "Apps lists version $(listed DisplayVersion), not $version"
[[ $(listed DisplayName) == Tavolen ]] || fail "Apps lists the name $(listed DisplayName)"
[[ $(listed QuietUninstallString) == *'uninstall.exe" /S' ]] ||
  fail "no quiet uninstall: $(listed QuietUninstallString)"
[[ ! -e "$programs/older-notes.txt" ]] || fail "the upgrade kept the older version's file"
[[ $(cat "$player/IP.dat") == $'192.0.2.7\r' ]] || fail "the upgrade did not keep IP.dat"
diff <(cd "$package" && find . -type f | sort) \
  <(cd "$programs" && find . -type f ! -name uninstall.exe | sort) ||
  fail "the program folder does not hold what the zip holds"
diff -r "$package/pictures" "$player/pictures" || fail "the player's folder lacks the pictures"

# The entries: the game in the player's folder, and the computer's levels with their names for the
# Start menu in the folder's desktop.ini. Each: the shortcut's file name, then its arguments.
windows_programs=$("$WINE" winepath -w "$programs" 2>/dev/null)
windows_player=$("$WINE" winepath -w "$player" 2>/dev/null)
entries=("Tavolen|")
for level in easy medium hard expert; do entries+=("Tavolen (computer - $level)|--computer=$level"); done
for entry in "${entries[@]}"; do
  name=${entry%|*}
  arguments=${entry#*|}
  [[ -f "$menu/$name.lnk" ]] || fail "no Start-menu entry $name"
  fields=$(link_fields "$menu/$name.lnk")
  grep -qxF "target=$windows_programs\tavolen.exe" <<<"$fields" || fail "$name: the target is not the game: $fields"
  grep -qxF "folder=$windows_player" <<<"$fields" || fail "$name: the working folder is not the player's: $fields"
  [[ -z "$arguments" ]] && continue
  grep -qxF "arguments=$arguments" <<<"$fields" || fail "$name: the arguments are not $arguments: $fields"
  grep -qF "$name.lnk=Tavolen (computer: ${arguments#--computer=})" "$menu/desktop.ini" ||
    fail "desktop.ini does not name $name: $(cat "$menu/desktop.ini")"
done

# The game started from its entry: its window, the title screen with its pictures, Log.txt in the
# player's folder; the close box ends it with status 0.
(cd "$WORK" && exec "$WINE" start /wait /unix "$menu/Tavolen.lnk") >"$WORK/start.log" 2>&1 &
GAME_PID=$!
GAME_PIDS+=("$GAME_PID")
WINDOW=$(timeout "$WINDOW_WAIT" xdotool search --sync --onlyvisible --name '^Tavolen$' 2>/dev/null |
  head -n 1) ||
  fail "the entry did not start the game"
sleep 0.5
check_game_window "$player"
screenshot "$WORK/title.png"
colours=$(convert "$WORK/title.png" -format '%k' info:)
((colours > 1000)) || fail "the title screen has only $colours colours: no pictures"
grep -q "がありません" "$player/Log.txt" && fail "pictures missing: $(cat "$player/Log.txt")"
wmctrl -i -c "$WINDOW"
wait_exit "$GAME_PID"
[[ "$EXIT_STATUS" == 0 ]] || fail "exit status $EXIT_STATUS after the close box"

# The silent uninstall: the program, its entries and its listing go; the player's IP.dat stays.
uninstall "$programs"
[[ ! -e "$menu" ]] || fail "the Start-menu entries stayed: $(ls -A "$menu")"
[[ -z "$(listed DisplayName)" ]] || fail "Apps still lists Tavolen"
[[ $(cat "$player/IP.dat") == $'192.0.2.7\r' ]] || fail "the uninstall did not keep IP.dat"
[[ $(ls -A "$player") == IP.dat ]] || fail "the player's folder holds more than IP.dat: $(ls -A "$player")"
echo "PASS"
