#!/usr/bin/env bash
# The bundle's Turtle as the LV2 tools read it: valid against the schemas
# that lv2-dev installs, and both plug-ins listed by lv2info with every port,
# range, default and designation. Argument: the folder holding Ferrovane.lv2.
set -euo pipefail
lv2_folder=$1
bundle=$lv2_folder/Ferrovane.lv2
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

mapfile -t schemas < <(dpkg-query -L lv2-dev | grep '^/usr/lib/lv2/.*\.ttl$')
[ ${#schemas[@]} -gt 0 ] || fail "no schemas from lv2-dev"
validation=$(sord_validate "${schemas[@]}" "$bundle"/*.ttl 2>&1) && grep -q '^Found 0 errors' <<<"$validation" ||
  fail "sord_validate: $validation"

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
  for ((c = 0; c < channels; ++c)); do
    expect "$info" $((4 + c)) 'lv2core#AudioPort'
    expect "$info" $((4 + c)) 'lv2core#InputPort'
    expect "$info" $((4 + channels + c)) 'lv2core#AudioPort'
    expect "$info" $((4 + channels + c)) 'lv2core#OutputPort'
  done
  [ -z "$(port "$info" $((4 + 2 * channels)))" ] || fail "$uri has more ports"
done
# The Drive text: the VST 3 parameter's "%.2f" with its units.
grep -qF 'units:render "%.2f dB"' "$bundle/ferrovane.ttl" || fail "Drive's units"

[ $failed -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
