#!/usr/bin/env bash
# Builds the app and runs it: a window where a display exists, else the scripted tour written to
# PNG frames. Options after the command go to the program (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vendrosk
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/default/apps/vendrosk "$@"
fi
# No display: play the tour on a fresh home folder and say where the frames went.
out="build/default/tour-frames"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
rm -rf "$out"
echo "No display found: playing examples/tour.txt headless."
build/default/apps/vendrosk --headless --home "$home" --script examples/tour.txt --out "$out" "$@"
echo "Frames: $(pwd)/$out"
