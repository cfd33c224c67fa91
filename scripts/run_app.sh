#!/usr/bin/env bash
# Builds the app and runs it: a window where a display exists, else the scripted tour written to PNG frames.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vendrosk
exec build/default/apps/vendrosk "$@"
