#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a scratch folder, then validates the desktop entry
# (desktop-file-validate) and the AppStream metadata with the desktop entry and icon it names
# (appstreamcli validate-tree, offline). Any warning or error fails. Each level of the engine has a
# Desktop Action whose command line the game accepts.
#   metadata_test.sh BUILD_DIR
set -euo pipefail
stage=$(mktemp -d /tmp/tavolen-metadata.XXXXXX)
trap 'rm -rf "$stage"' EXIT

cmake --install "$1" --prefix "$stage/usr" >/dev/null
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate-tree --no-net "$stage/usr"
[[ -f "$stage/usr/share/icons/hicolor/512x512/apps/tavolen.png" ]] || { echo "FAIL: no 512 icon" >&2; exit 1; }

entry=$(echo "$stage"/usr/share/applications/*.desktop)
for level in easy medium hard expert; do
  exec_line=$(sed -n "/^\[Desktop Action $level\]/,/^\[/s/^Exec=//p" "$entry")
  [[ "$exec_line" == "tavolen --computer=$level" ]] || { echo "FAIL: action $level runs '$exec_line'" >&2; exit 1; }
  grep -q "^Actions=.*\b$level;" "$entry" || { echo "FAIL: $level is not listed in Actions" >&2; exit 1; }
  # The game reads the action's options (--version then ends it before any window).
  read -r -a arguments <<<"${exec_line#tavolen }"
  "$1/app/tavolen" "${arguments[@]}" --version >/dev/null || { echo "FAIL: the game refuses $exec_line" >&2; exit 1; }
done
echo "PASS"
