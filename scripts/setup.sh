#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Idempotent, and quiet when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config clang-format
  # The format check lists the tree's files with git.
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  # The editor's panel legends are drawn in DejaVu Sans Condensed Bold.
  fonts-dejavu-extra
  libcairo2-dev libx11-dev libstb-dev libxcb1-dev libxcb-xtest0-dev
  libsndfile1-dev
  # The spectra that the command-line host's analyze draws.
  libkissfft-dev
  # The LV2 bundle: its headers and schemas, and the LV2 tools its tests run.
  lv2-dev lilv-utils sordi
  # The headless LV2 hosts that the tests play the bundle in: GStreamer's lv2
  # element (bad; wavparse, wavenc and audioconvert come with it from good
  # and base) with gst-launch-1.0, and ffmpeg's lv2 filter.
  gstreamer1.0-plugins-bad gstreamer1.0-tools ffmpeg
  # The editor tests write PNG files of their own; the host writes its
  # screenshots with libpng's fast mode.
  zlib1g-dev libpng-dev
  xvfb xauth
  dpf-source
  # The Debian package: its library dependencies (dpkg-shlibdeps, which
  # CPack runs only where `file` tells it which files are libraries), the
  # compressed documents in it, and Debian's own check of it.
  dpkg-dev file gzip lintian
  # The Windows builds (their tests build GoogleTest from its sources) and Wine.
  googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386
  # The Windows installer is made with NSIS.
  nsis
  # The fuzzers: clang's libFuzzer and sanitizer runtimes, and the symbolizer
  # that names the functions in the sanitizers' reports.
  libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
# 32-bit Wine comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
