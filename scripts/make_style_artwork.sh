#!/usr/bin/env bash
# Remakes each map style's artwork (resources/images/<assetName>.png): the headless app shows the
# style's map at Monaco's Rocher (the Prince's Palace, its gardens and the sea below), and a
# 240 x 240 square of the frame, clear of the controls, becomes the picture.
# The styles (name, design id, asset name) are read from the catalogue's source.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j2 --target vendrosk crop_frame
app=build/default/apps/vendrosk
crop=build/default/tests/tools/crop_frame

# Where the phone stands; the square lies left of and below the centre cursor, above the search
# bar: 240 points from (5, 480), taken from a frame at 2 pixels per point.
location=43.7316,7.4200
square_x=10 square_y=960 square_side=480 out_side=240

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script.txt" <<'SCRIPT'
wait 3
tap-view locationButton
wait 2
screenshot map.png
SCRIPT

grep -o 'entry("[^"]*", "[^"]*", "[^"]*"' src/app/Styles/style_catalogue.cpp |
  sed -E 's/entry\("[^"]*", "([^"]*)", "([^"]*)"/\1 \2/' |
  while read -r design asset; do
    home="$work/home-$asset"
    mkdir -p "$home"
    printf '{"hasCompletedOnboarding": true, "selectedMapStyle": "mapbox://styles/morvena/%s"}\n' "$design" \
      >"$home/defaults.json"
    "$app" --headless --scale 2 --home "$home" --location "$location" --script "$work/script.txt" \
      --out "$work/frames-$asset" >/dev/null
    "$crop" "$work/frames-$asset/map.png" "resources/images/$asset.png" \
      "$square_x" "$square_y" "$square_side" "$out_side"
    echo "resources/images/$asset.png"
  done
