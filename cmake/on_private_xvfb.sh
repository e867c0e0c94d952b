#!/bin/sh
# on_private_xvfb.sh COMMAND [ARG...]: runs the command with DISPLAY on a
# private Xvfb, which picks a free display number itself (so that parallel
# runs never race for one), and stops the server afterwards. Exits with the
# command's status.
set -eu
dir=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
tries=0
while [ ! -s "$dir/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 1000 ]; then
    echo "on_private_xvfb: Xvfb did not start" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.01
done
status=0
DISPLAY=:$(cat "$dir/display") "$@" || status=$?
exit "$status"
