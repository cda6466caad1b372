#!/bin/sh
# Runs the keychain test (or the tests the second argument names) in a private D-Bus session
# with an unlocked secret-service keyring.
set -eu
tests="$1"
filter="${2:-KeychainSecureStore.*}"
# A keyring folder of its own: the user's keyrings (a locked one, another password) or the other
# keyring test's would ask for a prompt, and nothing is left behind.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
dbus-run-session -- sh -c '
  printf "test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  TARVIO_KEYRING_TEST=1 "$0" --gtest_filter="$1"
' "$tests" "$filter"
