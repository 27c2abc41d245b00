#!/usr/bin/env bash
# The launcher against ordinary, odd and hostile homes. It is configured here with a stand-in for the game
# that notes where it ran, what "pictures" was there and its arguments, and ends with a chosen status.
# For every case: the status, where the game ran or the message on stderr, and that nothing that was
# there before has gone or changed. Cases of folders the user may not write run as an unprivileged user.
#   LAUNCHER_TEMPLATE=packaging/tavolen.in bash launcher_test.sh
set -euo pipefail

WORK=$(mktemp -d /tmp/tavolen-launcher.XXXXXX)
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
chmod 755 "$WORK"
cd "$WORK"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The installed pictures and the stand-in game, and the launcher configured to use them.
mkdir -p "$WORK/installed/pictures"
cat >"$WORK/installed/game" <<'GAME'
#!/bin/sh
{
  echo "folder=$PWD"
  if [ -L pictures ]; then echo "pictures=link $(readlink pictures)"; else echo "pictures=own"; fi
  printf 'argument=%s\n' "$@"
} >"$RECORD"
exit "$GAME_STATUS"
GAME
chmod 755 "$WORK/installed/game"

# Stand-ins for the journal's logger and notify-send that note their arguments, one line each, and
# stand-ins that fail with a word on stderr, as they do without a journal or a desktop.
mkdir -p "$WORK/notifiers" "$WORK/failing_notifiers"
for tool in logger notify-send; do
  printf '#!/bin/sh\nprintf "%s" >>"$NOTICES"\nprintf " %%s" "$@" >>"$NOTICES"\necho >>"$NOTICES"\n' \
    "$tool" >"$WORK/notifiers/$tool"
  printf '#!/bin/sh\necho "%s: no luck" >&2\nexit 1\n' "$tool" >"$WORK/failing_notifiers/$tool"
done
chmod 755 "$WORK"/notifiers/* "$WORK"/failing_notifiers/*
sed -e "s|@TAVOLEN_GAME@|$WORK/installed/game|" -e "s|@TAVOLEN_PICTURES@|$WORK/installed/pictures|" \
  "$LAUNCHER_TEMPLATE" >"$WORK/launcher"
chmod 755 "$WORK/launcher"

# Prints every entry under a folder: folders and files with their modes, files with their content's
# hash, links with their targets. A line that goes missing is something removed or changed.
snapshot() {
  (
    cd "$1"
    find . -mindepth 1 -type d -printf 'folder %p %m\n'
    find . -mindepth 1 -type l -printf 'link %p -> %l\n'
    find . -mindepth 1 -type f -printf 'file %p %m\n' -exec md5sum {} +
  ) | sort
}

# The cases' homes. Every case has an empty folder home; a setup function adds what a case starts from in
# its folder $1.
setup_own_pictures() {
  mkdir -p "$1/home/.local/share/tavolen/pictures"
  echo mine >"$1/home/.local/share/tavolen/pictures/title.png"
}
setup_own_pictures_elsewhere() {
  mkdir -p "$1/mine" "$1/home/.local/share/tavolen"
  echo mine >"$1/mine/title.png"
  ln -s "$1/mine" "$1/home/.local/share/tavolen/pictures"
}
setup_dangling_pictures() {
  mkdir -p "$1/home/.local/share/tavolen"
  ln -s "$1/gone" "$1/home/.local/share/tavolen/pictures"
}
setup_pictures_is_a_file() {
  mkdir -p "$1/home/.local/share/tavolen"
  echo notes >"$1/home/.local/share/tavolen/pictures"
}
setup_folder_is_a_file() {
  mkdir -p "$1/home/.local/share"
  echo notes >"$1/home/.local/share/tavolen"
}
setup_share_is_a_file() {
  mkdir -p "$1/home/.local"
  echo notes >"$1/home/.local/share"
}
setup_local_is_a_file() {
  echo notes >"$1/home/.local"
}
setup_data_home_dangling() {
  ln -s "$1/gone" "$1/data"
}
setup_folder_read_only() {
  mkdir -p "$1/home/.local/share/tavolen"
  echo old >"$1/home/.local/share/tavolen/Log.txt"
  chmod 555 "$1/home/.local/share/tavolen"
}
setup_share_read_only() {
  mkdir -p "$1/home/.local/share"
  chmod 555 "$1/home/.local/share"
}
setup_second_start() {
  mkdir -p "$1/home/.local/share/tavolen"
  ln -s "$WORK/installed/pictures" "$1/home/.local/share/tavolen/pictures"
  echo "192.168.0.5" >"$1/home/.local/share/tavolen/IP.dat"
}

# name | HOME | XDG_DATA_HOME ("unset" for none) | runs as: self, or user (an unprivileged one) |
# status | the folder the game ran in, or a pattern of the message. @ is the case's own folder.
cases=(
  "fresh_home|@/home|unset|self|7|@/home/.local/share/tavolen"
  "data_home_with_spaces_and_dashes|@/home|@/-x data/ -y/|self|0|@/-x data/ -y/tavolen"
  "relative_data_home_is_ignored|@/home|--help|self|0|@/home/.local/share/tavolen"
  "second_start|@/home|unset|self|0|@/home/.local/share/tavolen"
  "own_pictures|@/home|unset|self|0|@/home/.local/share/tavolen"
  "own_pictures_elsewhere|@/home|unset|self|0|@/home/.local/share/tavolen"
  "home_unset|unset|unset|self|1|HOME is not set"
  "home_relative|-rf|unset|self|1|HOME is not an absolute path: -rf"
  "home_missing|@/nowhere|unset|self|1|the home folder .*/nowhere does not exist"
  "dangling_pictures|@/home|unset|self|1|pictures is a link to .*/gone, which is missing; remove the link"
  "pictures_is_a_file|@/home|unset|self|1|pictures is not a folder"
  "folder_is_a_file|@/home|unset|self|1|share/tavolen is in the way: it is neither a folder nor a link"
  "share_is_a_file|@/home|unset|self|1|home/.local/share is in the way"
  "local_is_a_file|@/home|unset|self|1|cannot make the folder .*/home/.local/share: (File exists|Not a dir)"
  "data_home_dangling|@/home|@/data|self|1|/data is in the way"
  "folder_read_only|@/home|unset|user|1|cannot write in .*/share/tavolen: the game keeps its log there"
  "share_read_only|@/home|unset|user|1|cannot make the folder .*/share/tavolen: Permission denied"
  "notifiers_fail|unset|unset|self|1|HOME is not set"
)

# Runs the launcher as the case says, with arguments that a careless script would split or take as
# options; sets STATUS and ERRORS.
run_launcher() {
  local dir=$1 home=$2 data=$3 who=$4
  local notifiers=$WORK/notifiers
  [[ "$dir" == */notifiers_fail ]] && notifiers=$WORK/failing_notifiers
  local environment=("PATH=$notifiers:/usr/bin:/bin" "RECORD=$dir/record" "NOTICES=$dir/notices"
    GAME_STATUS="$5")
  [[ "$home" != unset ]] && environment+=("HOME=$home")
  [[ "$data" != unset ]] && environment+=("XDG_DATA_HOME=$data")
  local as=()
  if [[ "$who" == user && $(id -u) == 0 ]]; then
    chown -R nobody:nogroup "$dir"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  STATUS=0
  "${as[@]}" env -i "${environment[@]}" "$WORK/launcher" "two words" -v '$HOME' 2>"$dir/errors" || STATUS=$?
  ERRORS=$(cat "$dir/errors")
  NOTICES=$(cat "$dir/notices" 2>/dev/null) || NOTICES=""
  rm -f "$dir/errors" "$dir/notices"
}

for line in "${cases[@]}"; do
  IFS='|' read -r name home data who status expected <<<"$line"
  dir=$WORK/$name
  mkdir -p "$dir/home"
  chmod 755 "$dir"
  if declare -F "setup_$name" >/dev/null; then "setup_$name" "$dir"; fi
  before=$(snapshot "$dir")
  game_status=$status
  [[ "$status" == 1 ]] && game_status=0
  run_launcher "$dir" "${home//@/$dir}" "${data//@/$dir}" "$who" "$game_status"
  lost=$(comm -23 <(echo "$before") <(snapshot "$dir" | grep -v ' ./record$'))
  message=${ERRORS#tavolen: }
  [[ -z "$lost" ]] || fail "$name: changed or removed: $lost"
  [[ "$STATUS" == "$status" ]] || fail "$name: status $STATUS, expected $status (stderr: $ERRORS)"
  if [[ "$status" == 1 ]]; then
    [[ ! -e "$dir/record" ]] || fail "$name: the game ran"
    [[ "$ERRORS" =~ ^tavolen:\ .*${expected} && "$ERRORS" != *$'\n'* ]] ||
      fail "$name: stderr is \"$ERRORS\", expected one line matching \"$expected\""
    # The same message reaches the journal and the desktop.
    wanted="logger -t tavolen -p user.err -- $message"$'\n'"notify-send -a Tavolen -i tavolen -- Tavolen cannot start $message"
    [[ "$name" == notifiers_fail ]] && wanted=""
    [[ "$NOTICES" == "$wanted" ]] || fail "$name: the journal and the desktop were told \"$NOTICES\""
    continue
  fi
  [[ -z "$ERRORS" ]] || fail "$name: stderr: $ERRORS"
  [[ -z "$NOTICES" ]] || fail "$name: a notice though the game ran: $NOTICES"
  record=$(cat "$dir/record" 2>/dev/null) || { fail "$name: the game did not run"; continue; }
  folder=$(cd "${expected//@/$dir}" 2>/dev/null && pwd -P) || folder="missing ${expected//@/$dir}"
  [[ "$record" == *"folder=$folder"$'\n'* ]] || fail "$name: the game ran elsewhere: $record"
  [[ "$record" == *$'argument=two words\nargument=-v\nargument=$HOME' ]] ||
    fail "$name: the game's arguments: $record"
  case $name in
    own_pictures*) [[ "$record" == *"pictures=own"* || "$record" == *"pictures=link $dir/mine"* ]] ||
      fail "$name: the player's pictures were not used: $record" ;;
    *) [[ "$record" == *"pictures=link $WORK/installed/pictures"* ]] ||
      fail "$name: pictures does not lead to the installed ones: $record" ;;
  esac
  echo "ok: $name"
done

if ((failures > 0)); then
  echo "$failures failures"
  exit 1
fi
echo "PASS: ${#cases[@]} cases"
