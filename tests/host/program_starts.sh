#!/bin/sh
# The real program, signed in to the loopback test panel, started ROUNDS times in a row: each
# start must reach the home's channel preview, keep running while its players open their
# sound outputs, and end with 0 on SIGTERM. A crash, a hang or a sanitizer's exit status fails.
# Usage: program_starts.sh BUILD_DIR [ROUNDS]; TARVIO_PROGRAM_STARTS sets the default (3).
# Runs in its own D-Bus session with an unlocked keyring, in the X server it is given.
set -eu
build=$1
rounds=${2:-${TARVIO_PROGRAM_STARTS:-3}}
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
build=$1; rounds=$2; work=$3; here=$4
printf "test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
. "$here/test_panel_start.sh"
start_test_panel "$build" "$work"
"$build/tools/inspect/inspect" login "$url" demo demo \
  "$XDG_DATA_HOME/Tarvio/Tarvio Pro/databases" --keychain > /dev/null
i=0
while [ "$i" -lt "$rounds" ]; do
  i=$((i + 1))
  log="$work/app$i.log"
  "$build/tarvio_app" > "$log" 2>&1 &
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
  kill -TERM "$app"
  status=0; wait "$app" || status=$?
  if grep -q "Sanitizer" "$log"; then
    echo "start $i: a sanitizer report:" >&2
    cat "$log" >&2; exit 1
  fi
  if [ "$status" != 0 ]; then
    echo "start $i: exit status $status after SIGTERM:" >&2
    tail -n 40 "$log" >&2; exit 1
  fi
  echo "start $i: the preview opened and the program ended with 0"
done
' sh "$build" "$rounds" "$work" "$(dirname "$0")"
