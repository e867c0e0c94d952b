#!/usr/bin/env bash
# Builds the fuzzers with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build/fuzz (or $FERROVANE_FUZZ_BUILD_DIR).
# The argument names the target to build; the default is every fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ FERROVANE_BUILD_DIR=${FERROVANE_FUZZ_BUILD_DIR:-build/fuzz} \
  FERROVANE_TARGET=${1:-fuzzers} \
  scripts/build.sh -DFERROVANE_FUZZ=ON -DFERROVANE_SANITIZE=address,undefined \
  -DFERROVANE_TESTS=OFF -DFERROVANE_BENCH=OFF
