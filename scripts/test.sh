#!/usr/bin/env bash
# Sets up, checks the format, builds into build/ (or $FERROVANE_BUILD_DIR) and runs every
# test there: the normal build with g++ and the Windows builds beside it; the whole
# suite again built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang must pass it bit for bit as well, and any sanitizer report fails); the
# concurrency tests under ThreadSanitizer; then every fuzzer for 45 seconds under
# AddressSanitizer and UndefinedBehaviorSanitizer.
# With --quick, only the Linux build with g++ and its tests, for the
# edit-build-test loop; CI runs the whole.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case "${1-}" in
  "") ;;
  --quick) quick=true ;;
  *)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac
scripts/setup.sh
scripts/check_format.sh
jobs=$(nproc)
build=${FERROVANE_BUILD_DIR:-build}
if $quick; then
  # Off said out loud, so that a build folder configured with the Windows
  # builds does not bring them back.
  FERROVANE_BUILD_DIR=$build scripts/build.sh -DFERROVANE_WINDOWS=OFF
  ctest --test-dir "$build" --output-on-failure -j"$jobs"
  exit 0
fi
# With the Windows modules cross-built beside it and tested under Wine.
FERROVANE_BUILD_DIR=$build scripts/build.sh -DFERROVANE_WINDOWS=ON
ctest --test-dir "$build" --output-on-failure -j"$jobs"
# One clang build serves both checks; a separate plain clang build would double the time.
CC=clang CXX=clang++ FERROVANE_BUILD_DIR=$build/clang-asan scripts/build.sh \
  -DFERROVANE_SANITIZE=address,undefined -DFERROVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$build/clang-asan" --output-on-failure -j"$jobs"
FERROVANE_TARGET=tests_concurrency FERROVANE_BUILD_DIR=$build/tsan \
  scripts/build.sh -DFERROVANE_SANITIZE=thread -DFERROVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$build/tsan" --output-on-failure -j"$jobs" -L concurrency
FERROVANE_FUZZ_BUILD_DIR=$build/fuzz fuzz/run.sh -t 45
