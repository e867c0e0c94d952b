#!/usr/bin/env bash
# Configures and builds everything into build/ (or $FERROVANE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FERROVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DFERROVANE_WERROR=ON "$@" >/dev/null
cmake --build "$build"
