#!/bin/sh
# Runs the keychain test in a private D-Bus session with an unlocked secret-service keyring.
set -eu
tests="$1"
exec dbus-run-session -- sh -c '
  printf "test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  TARVIO_KEYRING_TEST=1 "$0" --gtest_filter="KeychainSecureStore.*"
' "$tests"
