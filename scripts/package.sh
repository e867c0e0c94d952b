#!/usr/bin/env bash
# Builds the release packages into build/packages/ (or $FERROVANE_BUILD_DIR/packages/):
# the Debian package, the Windows installer and the Windows zip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${FERROVANE_BUILD_DIR:-build}
FERROVANE_BUILD_DIR=$build scripts/build.sh -DFERROVANE_WINDOWS=ON
(cd "$build" && cpack -G DEB >/dev/null)
cmake --build "$build" --target windows_installer windows_zip
ls -1 "$build"/packages/*.deb "$build"/packages/*.exe "$build"/packages/*.zip
