#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a scratch folder, then validates the desktop entry
# (desktop-file-validate) and the AppStream metadata with the desktop entry and icon it names
# (appstreamcli validate-tree, offline). Any warning or error fails.
#   metadata_test.sh BUILD_DIR
set -euo pipefail
stage=$(mktemp -d /tmp/tavolen-metadata.XXXXXX)
trap 'rm -rf "$stage"' EXIT

cmake --install "$1" --prefix "$stage/usr" >/dev/null
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate-tree --no-net "$stage/usr"
[[ -f "$stage/usr/share/icons/hicolor/512x512/apps/tavolen.png" ]] || { echo "FAIL: no 512 icon" >&2; exit 1; }
echo "PASS"
