#!/usr/bin/env bash
# Renders the onboarding's artwork with the app itself, headless, into resources/images:
# style_1 … style_9, a route preview on the map in each catalogue style (in catalogue order),
# and onboarding_western_route, the Western design guiding along a route.
# Usage: scripts/render_onboarding_artwork.sh [SCALE]   (pixels per point, default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
scale="${1:-1}"
program=build/default/apps/vendrosk
cmake --build --preset default --target vendrosk >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The catalogue's style ids, in catalogue order.
mapfile -t ids < <(grep -o 'styles.push_back(entry("[^"]*", "[a-z0-9]*"' src/app/Styles/style_catalogue.cpp |
  sed 's/.*", "\([a-z0-9]*\)"$/\1/')
[[ ${#ids[@]} -eq 9 ]] || { echo "expected nine catalogue styles, found ${#ids[@]}"; exit 1; }

# Plays a script on a home folder whose defaults say onboarding is done with the given style,
# and keeps its one frame as resources/images/NAME.png.
render() {
  local name=$1 style=$2 script=$3
  rm -rf "$work/home" "$work/frames"
  mkdir -p "$work/home"
  printf '{"hasCompletedOnboarding": true, "selectedMapStyle": "mapbox://styles/morvena/%s"}\n' "$style" \
    >"$work/home/defaults.json"
  printf '%s\n' "$script" >"$work/script.txt"
  "$program" --headless --scale "$scale" --home "$work/home" --script "$work/script.txt" --out "$work/frames" >/dev/null
  cp "$work/frames/art.png" "resources/images/$name.png"
  echo "resources/images/$name.png"
}

preview='wait 3
tap-view locationButton
wait 1.5
long-press 300 250
wait 2
screenshot art.png'
for i in "${!ids[@]}"; do
  render "style_$((i + 1))" "${ids[$i]}" "$preview"
done

render onboarding_western_route "${ids[0]}" 'wait 3
tap-view locationButton
wait 1.5
long-press 300 250
wait 1
tap-view startButton
wait 1.2
location 43.73497 7.42128 8 353 5
wait 1
location 43.73508 7.42126 8 357 5
wait 1
screenshot art.png'
