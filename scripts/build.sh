#!/usr/bin/env bash
# Configures and builds into build/ (or $FERROVANE_BUILD_DIR): everything, or
# only the target $FERROVANE_TARGET. Arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FERROVANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DFERROVANE_WERROR=ON "$@" >/dev/null
cmake --build "$build" ${FERROVANE_TARGET:+--target "$FERROVANE_TARGET"}
