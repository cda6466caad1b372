#!/bin/sh
# The real program, signed in to the loopback test panel, started ROUNDS times in a row: each
# start must reach the home's channel preview, keep running while its players open their
# sound outputs, and end with 0 on SIGTERM, or (EXIT "question") as a viewer leaves: Back on
# the home, then "Yes" on the exit question. A crash, a hang, a sanitizer's exit status or any
# sanitizer line (a leak at exit too) fails.
# Usage: program_starts.sh BUILD_DIR [ROUNDS [EXIT]]; TARVIO_PROGRAM_STARTS sets the default (3),
# TARVIO_PROGRAM_PRELOAD a library preloaded into the program alone.
# Runs in its own D-Bus session with an unlocked keyring, in the X server it is given.
set -eu
build=$1
rounds=${2:-${TARVIO_PROGRAM_STARTS:-3}}
leave=${3:-sigterm}
preload=${TARVIO_PROGRAM_PRELOAD:-}
if [ -n "$preload" ]; then
  # A sanitised program needs its runtime first.
  asan=$(ldd "$build/tarvio_app" | awk '/libasan/ {print $3}')
  preload="${asan:+$asan:}$preload"
fi
work=$(mktemp -d)
cleanup() {
  for pid in $(cat "$work/pids" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# Data and keyring folders of its own, so the user's accounts never open.
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME"
dbus-run-session -- sh -c '
set -eu
build=$1; rounds=$2; work=$3; here=$4; leave=$5; preload=$6
printf "test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
. "$here/test_panel_start.sh"
start_test_panel "$build" "$work"
"$build/tools/inspect/inspect" login "$url" demo demo \
  "$XDG_DATA_HOME/Tarvio/Tarvio Pro/databases" --keychain > /dev/null
i=0
while [ "$i" -lt "$rounds" ]; do
  i=$((i + 1))
  log="$work/app$i.log"
  if [ -n "$preload" ]; then
    LD_PRELOAD=$preload "$build/tarvio_app" > "$log" 2>&1 &
  else
    "$build/tarvio_app" > "$log" 2>&1 &
  fi
  app=$!
  echo "$app" >> "$work/pids"
  played=0
  for _ in $(seq 1800); do
    if grep -q "Playback: open .*/live/" "$log"; then played=1; break; fi
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  # The picture and the sound outputs start a moment after the open.
  [ "$played" = 1 ] && sleep 4
  if ! kill -0 "$app" 2>/dev/null; then
    status=0; wait "$app" || status=$?
    echo "start $i: the program ended by itself (status $status):" >&2
    tail -n 40 "$log" >&2; exit 1
  fi
  if [ "$played" = 0 ]; then
    echo "start $i: the home preview never opened within 180 s:" >&2
    tail -n 40 "$log" >&2; exit 1
  fi
  if [ "$leave" = question ]; then
    # Back on the home asks the exit question, whose first button is "No".
    window=$(xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
    xdotool windowfocus --sync "$window" key Escape
    sleep 1.5
    xdotool key Right
    sleep 0.5
    xdotool key Return
    for _ in $(seq 200); do
      kill -0 "$app" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$app" 2>/dev/null; then
      echo "start $i: still running 20 s after the exit question was answered:" >&2
      tail -n 40 "$log" >&2; exit 1
    fi
  else
    kill -TERM "$app"
  fi
  status=0; wait "$app" || status=$?
  if grep -q "Sanitizer" "$log"; then
    echo "start $i: a sanitizer report:" >&2
    cat "$log" >&2; exit 1
  fi
  if [ "$status" != 0 ]; then
    echo "start $i: exit status $status after SIGTERM:" >&2
    tail -n 40 "$log" >&2; exit 1
  fi
  echo "start $i: the preview opened and the program ended with 0 ($leave)"
done
' sh "$build" "$rounds" "$work" "$(dirname "$0")" "$leave" "$preload"
