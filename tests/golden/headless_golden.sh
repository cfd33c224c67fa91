#!/bin/sh
# Plays a session script headless on a fresh home folder and compares the named frames with the
# golden images. Failing frames stay in FAILED_DIR for a look.
# Usage: headless_golden.sh VENDROSK_PROGRAM COMPARE_PROGRAM SCRIPT GOLDEN_DIR FAILED_DIR FRAME...
# Options the program needs beyond those (such as "--onboarding two-page") come in
# $GOLDEN_PROGRAM_OPTIONS.
set -eu
program=$1 compare=$2 script=$3 goldens=$4 failed=$5
shift 5
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# shellcheck disable=SC2086 # the options are words
"$program" ${GOLDEN_PROGRAM_OPTIONS:-} --headless --reproducible --scale 1 --home "$dir/home" --script "$script" --out "$dir/frames"
if ! "$compare" "$goldens" "$dir/frames" "$@"; then
  rm -rf "$failed" && mkdir -p "$failed" && cp "$dir"/frames/*.png "$failed"/
  echo "frames of this run: $failed"
  exit 1
fi
