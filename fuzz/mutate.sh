#!/usr/bin/env bash
# Puts known faults into a copy of the tree, one at a time, runs the fuzzers
# on each for a set time from the committed seeds, and prints which fuzzer
# caught each fault and when. A fault that no fuzzer catches within the time
# shows as NOT CAUGHT, and the script then fails. Far too long for CI.
#   fuzz/mutate.sh [-t SECONDS] [FAULT...]
# SECONDS is each fuzzer's time on each fault (default 60); FAULT names faults
# from the list below (default all of them). The copy, its build and the
# findings live in $FERROVANE_MUTATE_DIR (default build/mutate); at most
# $FERROVANE_FUZZ_JOBS fuzzers (default 4) run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/library_suppressions.sh
. fuzz/fuzzer_options.sh
read_options "$@"
work=$(realpath -m "${FERROVANE_MUTATE_DIR:-build/mutate}")
jobs=${FERROVANE_FUZZ_JOBS:-4}
# The differential oracle first: it catches most faults within seconds.
mapfile -t fuzzers < <(all_fuzzers |
  awk '$0 == "host_sequence" { print; next } { rest[n++] = $0 }
  END { for (i = 0; i < n; i++) print rest[i] }')

names=()
files=()
edits=()
# fault NAME FILE PERL: the fault is the substitution PERL (run with -0, so on
# the whole file) on FILE.
fault() {
  names+=("$1")
  files+=("$2")
  edits+=("$3")
}
fault containment source/dsp/wavefront_implementation.h \
  's/std::isfinite\(sample\) \? static_cast<double>\(sample\) : 0\.0/static_cast<double>(sample)/'
# Reachable only through a non-finite sample in the filters, which the
# containment above keeps out: no input shows this one while that holds.
fault nan_mend source/dsp/oversampling_filter.cpp \
  's/(void OversamplingFilter::clearStateIfNotFinite\(\)\n\{\n)/$1    return;\n/'
fault drive_clamp source/dsp/clipper_engine.cpp \
  's/ *normalized = std::clamp\(normalized, 0\.0, 1\.0\);\n//'
fault drive_nan source/dsp/clipper_engine.cpp \
  's/ *if \(std::isnan\(normalized\)\)\n *return;\n//'
fault first_point source/component/read_parameter_changes.cpp \
  's/getPoint\(pointCount - 1,/getPoint(0,/'
fault switch_threshold source/dsp/clipper_engine.h \
  's/return normalized > 0\.5;/return normalized >= 0.5;/'
# The rules' values moved: an oracle that took them from the code would move
# with them, so each oracle states its own.
fault switch_threshold_value source/dsp/clipper_engine.h \
  's/return normalized > 0\.5;/return normalized > 0.4;/'
fault state_gain_value source/dsp/clipper_engine.h \
  's/kLargestStoredDriveGain = 16\.0f;/kLargestStoredDriveGain = 1.6f;/'
fault state_nan source/dsp/clipper_engine.cpp \
  's/!std::isfinite\(values\.drive\) \|\| !std::isfinite\(values\.driveGain\) \|\|\s*//'
fault state_gain_bound source/dsp/clipper_engine.cpp \
  's/ \|\|\s*std::fabs\(values\.driveGain\) > kLargestStoredDriveGain//'
fault stored_switch source/component/component_state.h \
  's/return stored > 0;/return stored != 0;/'
fault silence_flags source/dsp/clipper_engine.cpp \
  's/return block\.inputSilence;/return 0;/'
fault silence_in_place source/dsp/clipper_engine.cpp \
  's/output != nullptr && output != channels\.input\(c\)/output != nullptr/'
fault bypass_short source/dsp/clipper_engine.cpp \
  's/static_cast<std::size_t>\(n\) \* sizeof\(float\)/static_cast<std::size_t>(n > 0 ? n - 1 : 0) * sizeof(float)/'
fault one_filter_pair source/dsp/clipper_engine.cpp \
  's/&filters\[c\]/&filters[0]/'
fault channel_order source/dsp/clipper_engine.cpp \
  's/ *processRoute\(hqOn, bwOn, std::span\(routed, routedCount\), n, gain\);\n *routedCount = 0;\n(?= *silence)//'
fault crossed_pairing source/dsp/channel_routes.cpp \
  's/rest\.size\(\) >= 2 && rest\[0\]\.output != rest\[1\]\.input && rest\[1\]\.output != rest\[0\]\.input/rest.size() >= 2/'
fault kernel_drain source/dsp/wavefront_implementation.h \
  's/drain\(fast, kEdgeIndices\);/drain(fast, std::make_integer_sequence<int, kEdgeGroups - 1>{});/'
fault kernel_guard source/dsp/wavefront_implementation.h \
  's/\(\(x \+ s1\[(k[JV])\]\) \+ guard\) - guard/x + s1[$1]/g'
fault kernel_bw_edge_samples source/dsp/wavefront_implementation.h \
  's/(else if constexpr \(kClamping == kClampIfBw\)\n\s*)samples = clampTo\(samples/$1if (k > 0) samples = clampTo(samples/'
fault avx512_fused source/dsp/wavefront_avx512.cpp \
  's/^/#pragma clang fp contract(fast)\n/'
fault curve_no_bw_eightfold source/dsp/wavefront_implementation.h \
  's/out = clampTo\(out, splat<V, kWidth>\(1\.0\)\);/out = out;/'

selected=("${arguments[@]}")
if [ ${#selected[@]} -eq 0 ]; then
  selected=("${names[@]}")
fi

# The copy: the tracked files as they stand in this checkout.
copy=$work/tree
build=$work/build
rm -rf "$copy" "$work/findings"
mkdir -p "$copy" "$work/findings"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$copy"

build_copy() {
  (cd "$copy" && CC=clang CXX=clang++ FERROVANE_BUILD_DIR=$build FERROVANE_TARGET=fuzzers \
    scripts/build.sh -DFERROVANE_FUZZ=ON -DFERROVANE_SANITIZE=address,undefined \
    -DFERROVANE_TESTS=OFF -DFERROVANE_BENCH=OFF -DFERROVANE_WERROR=OFF) >"$work/build.log" 2>&1
}

echo "mutate: building the unchanged copy"
if ! build_copy; then
  tail -n 30 "$work/build.log" >&2
  exit 1
fi

# Runs every fuzzer on the current build, at most $jobs at once, until one of
# them finds a fault or all have had their time; prints "FUZZER SECONDS" of
# the first finding, or nothing.
hunt() {
  local out=$1 pids=() name started
  mkdir -p "$out"
  started=$(date +%s)
  for name in "${fuzzers[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n || true
    done
    [ -n "$(ls -A "$out/found" 2>/dev/null)" ] && break
    mkdir -p "$out/$name/corpus" "$out/found"
    (
      if ! nice "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -close_fd_mask=3 \
        -artifact_prefix="$out/$name/" "$out/$name/corpus" "fuzz/corpus/$name" \
        >"$out/$name/log" 2>&1; then
        # A finding leaves its input behind; a fuzzer stopped because
        # another one found the fault fails too, but leaves none.
        if compgen -G "$out/$name/*-*" >/dev/null; then
          echo "$name $(($(date +%s) - started))" >"$out/found/$name"
        fi
      fi
    ) &
    pids+=($!)
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do
    if [ -n "$(ls -A "$out/found" 2>/dev/null)" ]; then
      for pid in "${pids[@]}"; do
        pkill -P "$pid" 2>/dev/null || true
      done
    fi
    wait -n || true
  done
  cat "$out/found"/* 2>/dev/null | sort -k2 -n | head -n 1
}

missed=0
printf '%-24s %s\n' fault "caught by"
for name in "${selected[@]}"; do
  index=-1
  for i in "${!names[@]}"; do
    [ "${names[$i]}" = "$name" ] && index=$i
  done
  if [ "$index" -lt 0 ]; then
    echo "mutate: no fault named $name" >&2
    exit 2
  fi
  file=${files[$index]}
  cp "$copy/$file" "$work/original"
  perl -0pi -e "${edits[$index]}" "$copy/$file"
  if cmp -s "$copy/$file" "$work/original"; then
    printf '%-24s %s\n' "$name" "NOT APPLIED (the code it changes has moved)"
    missed=1
    continue
  fi
  if ! build_copy; then
    printf '%-24s %s\n' "$name" "DOES NOT BUILD (see $work/build.log)"
    cp "$work/original" "$copy/$file"
    missed=1
    continue
  fi
  found=$(hunt "$work/findings/$name")
  if [ -n "$found" ]; then
    set -- $found
    printf '%-24s %s after %s s\n' "$name" "$1" "$2"
  else
    printf '%-24s %s\n' "$name" "NOT CAUGHT in ${seconds} s per fuzzer"
    missed=1
  fi
  cp "$work/original" "$copy/$file"
done
exit "$missed"
