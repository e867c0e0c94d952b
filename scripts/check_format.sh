#!/usr/bin/env bash
# Fails when a C or C++ file in the tree differs from what .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
# A list that git could not make must fail the check, not pass it with nothing checked.
list=$(git ls-files '*.c' '*.cpp' '*.h')
mapfile -t files <<<"$list"
if [ -z "$list" ]; then
  echo "check_format: git lists no C or C++ files here" >&2
  exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
