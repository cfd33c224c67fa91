#!/bin/sh
# Plays examples/navigate.txt with no display on a fresh home folder and checks that every frame
# was written and that the session went from a route request through navigation to Cancel.
# Usage: headless_navigation.sh VENDROSK_PROGRAM SCRIPT
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" --headless --home "$dir/home" --script "$2" --out "$dir/frames"
for frame in 01-located 02-preview 03-navigating 04-driving 05-preview-again 06-browsing; do
  test -s "$dir/frames/$frame.png" || { echo "missing frame $frame.png"; exit 1; }
done
events=$(grep -o '"event":"[a-z_]*"' "$dir/home/analytics.jsonl" | sed 's/"event":"\(.*\)"/\1/' | tr '\n' ' ')
echo "events: $events"
case "$events" in
  *"route_requested navigation_started review_prompt_shown navigation_cancelled"*) ;;
  *) echo "unexpected events"; exit 1 ;;
esac
