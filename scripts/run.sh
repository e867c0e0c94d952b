#!/usr/bin/env bash
# Sets up, builds, and renders the built-in test signal through the plug-in,
# then draws its transfer curves and spectra. Everything lands in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${FERROVANE_BUILD_DIR:-build}
# The build's own output is long; it is shown only when the build fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "building into $build/ ..."
if ! scripts/build.sh >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
tool=$build/tools/ferrovane-host
# The build names the bundle; its path stands in the CMake cache.
bundle=$(sed -n 's/^FERROVANE_BUNDLE:INTERNAL=//p' "$build/CMakeCache.txt")
# Shown, and used, relative to the checkout, as the build folder is.
bundle=$(realpath --relative-to=. "$bundle")

echo "bundle: $bundle"
"$tool" render "$bundle" --test-signal "$build/ferrovane-demo.wav" Drive=+6 HQ=on
"$tool" analyze "$bundle" "$build/ferrovane-analyze.png"
echo "listen to $build/ferrovane-demo.wav, look at $build/ferrovane-analyze.png;"
echo "\"$tool help\" shows what else the host can do"
