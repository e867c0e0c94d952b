#!/usr/bin/env bash
# Writes the seed corpus fuzz/corpus/ afresh from states, presets, texts and
# host sessions that the real code makes (fuzz/make_seeds.cpp), and the
# bundle's own images.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FERROVANE_FUZZ_BUILD_DIR:-build/fuzz}
fuzz/build.sh make_seeds
rm -rf fuzz/corpus
"$build/fuzz/make_seeds" fuzz/corpus
mkdir -p fuzz/corpus/image_decoder
cp resource/*.png resource/*.bmp fuzz/corpus/image_decoder/
