#!/bin/sh
# Runs the hung-keyring test in a private D-Bus session whose secret-service keyring owns its name
# on the bus and is then stopped: it takes every call and never answers one.
set -eu
tests="$1"
# A keyring folder of its own: the user's keyrings (a locked one, another password) or the other
# keyring test's would ask for a prompt, and nothing is left behind.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
dbus-run-session -- sh -c '
  printf "test" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
  keyring=$!
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q "boolean true"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then echo "the keyring did not start" >&2; kill "$keyring"; exit 1; fi
    sleep 0.1
  done
  kill -STOP "$keyring"
  rc=0
  TARVIO_KEYRING_HUNG=1 "$0" --gtest_filter="KeychainSecureStore.*" || rc=$?
  kill -CONT "$keyring"
  kill "$keyring"
  exit "$rc"
' "$tests"
