#!/usr/bin/env bash
# Fails when a C++ file git tracks is not formatted with the project's .clang-format. The whole
# tree is kept formatted, so checking every file is the same as checking the changed ones.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp')
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says"
