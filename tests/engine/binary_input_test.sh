#!/usr/bin/env bash
# tavolen-engine reads its input as bytes: a GTP line holding 0x1A (which a C runtime's text mode takes
# for the end of input) is read whole, and the lines after it are answered too.
#   binary_input_test.sh [LAUNCHER...] TAVOLEN_ENGINE   (the launcher: Wine, for the Windows build)
set -euo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# GTP drops control characters from a line, so "na<0x1A>me" asks for the name.
printf '1 name\n2 na\x1ame\n3 name\n' | timeout 120 "$@" >"$out"
for id in 1 2 3; do
  grep -qx "=$id Tavolen" "$out" || { echo "FAIL: no answer to command $id: $(cat -v "$out")" >&2; exit 1; }
done
echo "tavolen-engine: the line with 0x1A was read whole"
