#!/usr/bin/env bash
# Sets up, builds and shows where the plug-in bundle is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
echo "bundle: $(pwd)/build/QTZ_Clipper.vst3"
