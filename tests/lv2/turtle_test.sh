#!/usr/bin/env bash
# The bundle's Turtle as the LV2 tools read it: valid by lv2_validate against
# the schemas that lv2-dev installs, and both plug-ins listed by lv2info with
# their maintainer, their libraries and every port, range, default, port
# group and designation. Argument: the folder holding Ferrovane.lv2.
set -euo pipefail
lv2_folder=$1
bundle=$lv2_folder/Ferrovane.lv2
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

validation=$(lv2_validate "$bundle"/*.ttl 2>&1 | grep -v '^Skipping file') &&
  grep -q '^Found 0 errors' <<<"$validation" || fail "lv2_validate: $validation"

# One port as lv2info prints it: from "Port N:" to the next blank line.
port() { awk -v want="	Port $2:" '$0 == want {on = 1} on && /^$/ {exit} on' <<<"$1"; }
expect() { grep -qF -- "$3" <<<"$(port "$1" "$2")" || fail "$uri port $2 has no '$3'"; }

export LV2_PATH=$lv2_folder:/usr/lib/lv2
for variant in mono:1 stereo:2; do
  uri=urn:vornhage:ferrovane:${variant%:*}
  channels=${variant#*:}
  info=$(lv2info "$uri" 2>&1) || { fail "lv2info $uri: $info"; continue; }
  grep -qE 'Class: +Waveshaper Plugin' <<<"$info" || fail "$uri: class"
  grep -qE 'Author: +Vornhage' <<<"$info" || fail "$uri: author"
  grep -qE 'Author Email: +mailto:[^@ ]+@vornhage\.example$' <<<"$info" || fail "$uri: author's e-mail"
  grep -qE 'Author Homepage: +https://vornhage\.example/$' <<<"$info" || fail "$uri: author's homepage"
  grep -qE "^	Binary: +file://.*/Ferrovane\.so$" <<<"$info" || fail "$uri: plug-in library"
  grep -qE "^			Binary: +file://.*/Ferrovane_ui\.so$" <<<"$info" || fail "$uri: UI library"
  grep -qE 'Optional Features: +http://lv2plug.in/ns/lv2core#hardRTCapable' <<<"$info" ||
    fail "$uri: hardRTCapable"
  grep -q 'Required Features' <<<"$info" && fail "$uri requires a feature"
  grep -qF 'urn:vornhage:ferrovane:ui' <<<"$info" || fail "$uri: no UI"
  grep -qF 'ui#X11UI' <<<"$info" || fail "$uri: UI class"

  for field in 'Symbol:      drive' 'Name:        Drive' 'Minimum:     -18.000000' \
    'Maximum:     18.000000' 'Default:     0.000000'; do
    expect "$info" 0 "$field"
  done
  for p in 1:hq:HQ 2:bw:BW; do
    IFS=: read -r index symbol name <<<"$p"
    for field in "Symbol:      $symbol" "Name:        $name" 'Minimum:     0.000000' \
      'Maximum:     1.000000' 'Default:     0.000000' 'lv2core#toggled' 'lv2core#integer'; do
      expect "$info" "$index" "$field"
    done
  done
  for field in 'Symbol:      enabled' 'Designation: http://lv2plug.in/ns/lv2core#enabled' \
    'Minimum:     0.000000' 'Maximum:     1.000000' 'Default:     1.000000' 'lv2core#toggled'; do
    expect "$info" 3 "$field"
  done
  # Each direction one port group of the plug-in's channels.
  [ "$channels" -eq 1 ] && designations=(center) || designations=(left right)
  for ((c = 0; c < channels; ++c)); do
    for p in $((4 + c)):InputPort:in $((4 + channels + c)):OutputPort:out; do
      IFS=: read -r index direction group <<<"$p"
      for field in 'lv2core#AudioPort' "lv2core#$direction" "Group:       $uri#$group" \
        "Designation: http://lv2plug.in/ns/ext/port-groups#${designations[c]}"; do
        expect "$info" "$index" "$field"
      done
    done
  done
  [ -z "$(port "$info" $((4 + 2 * channels)))" ] || fail "$uri has more ports"
done
# Drive in the standard unit that hosts show; groups that the plug-ins name
# as their main input and output; a release version (even, not 0).
grep -qF 'units:unit units:db' "$bundle/ferrovane.ttl" || fail "Drive's units"
for variant in mono stereo; do
  for main in mainInput:in mainOutput:out; do
    grep -qF "pg:${main%:*} <urn:vornhage:ferrovane:$variant#${main#*:}>" "$bundle/ferrovane.ttl" ||
      fail "$variant: no pg:${main%:*}"
  done
done
mapfile -t minors < <(sed -n 's/^\tlv2:minorVersion \([0-9]*\) ;$/\1/p' "$bundle/ferrovane.ttl")
[ ${#minors[@]} -eq 2 ] || fail "${#minors[@]} minor versions for two plug-ins"
for minor in "${minors[@]}"; do
  [ "$minor" -gt 0 ] && [ $((minor % 2)) -eq 0 ] || fail "minor version $minor is not a release's"
done

[ $failed -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
