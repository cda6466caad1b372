#!/bin/sh
# The Windows program of a cross build (its deployed folder) under wine, in the X server it is
# given, against the loopback test panel running natively on 127.0.0.1: it must open on the
# sign-in page (the focused field's ring drawn), and a sign-in typed on the keyboard must make the
# account the active one, its password not in the database. Screenshots are kept in SHOT_DIR.
# Usage: win64_program_under_wine.sh BUILD_DIR DEPLOY_DIR SHOT_DIR (WINEPREFIX from the caller).
# Exits 77, which ctest reports as not run, where wine, the tools or the folder are missing.
set -eu
build=$1
deploy=$2
shots=$3
for tool in wine wineboot wineserver xdotool import convert sqlite3; do
  if ! command -v "$tool" > /dev/null; then echo "not run: no $tool" >&2; exit 77; fi
done
if [ ! -f "$deploy/tarvio_app.exe" ] || [ ! -f "$deploy/data/app.dll" ]; then
  echo "not run: no Windows program in $deploy (scripts/windows-build makes it)" >&2
  exit 77
fi
: "${WINEPREFIX:?the wine prefix comes from the caller}"
# wine under Xvfb shows no OpenGL child window (Qt draws it, the screen stays black): the page is
# drawn in software here (wine passes no QT_ variable on).
export TARVIO_QUICK_BACKEND=software
work=$(mktemp -d)
mkdir -p "$shots"
cleanup() {
  for pid in $(cat "$work/pids" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The prefix is made once; the program's own data in it goes before each run, so it starts on
# the sign-in page.
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  wineboot -i > "$work/wineboot.log" 2>&1
  # A crash ends the program instead of waiting on wine's dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >> "$work/wineboot.log" 2>&1
fi
wineserver -w
find "$WINEPREFIX/drive_c/users" -maxdepth 4 -name Tarvio -type d -exec rm -rf {} + 2>/dev/null || true

. "$(dirname "$0")/test_panel_start.sh"
start_test_panel "$build" "$work"

wine "$deploy/tarvio_app.exe" > "$work/app.log" 2>&1 &
app=$!
echo "$app" >> "$work/pids"

fail() {
  echo "$1" >&2
  echo "--- the program's output:" >&2
  tail -n 60 "$work/app.log" >&2
  exit 1
}
# Pixels of the sign-in page's focus ring in a screenshot of the screen.
ring_pixels() {
  import -window root "$1"
  convert "$1" -fuzz 6% -fill white -opaque "#f5a623" -fill black +opaque white \
    -format "%[fx:round(mean*w*h)]" info:
}
# Polls (every half second, at most $1 s) until `ring_pixels` is at least $2; the last screenshot
# stays as $3.
wait_for_ring() {
  i=0
  while [ "$i" -lt "$(($1 * 2))" ]; do
    i=$((i + 1))
    kill -0 "$app" 2>/dev/null || fail "the program ended by itself"
    pixels=$(ring_pixels "$3")
    [ "$pixels" -ge "$2" ] && return 0
    sleep 0.5
  done
  return 1
}

# The focused field's ring is 2 pixels round a field at least 300 wide: well over 1000 pixels.
wait_for_ring 180 1000 "$shots/sign_in.png" ||
  fail "no sign-in page with a focused field within 180 s (last screenshot: $shots/sign_in.png)"
echo "the sign-in page is shown with its first field focused ($pixels ring pixels)"

window=$(xdotool search --onlyvisible --class tarvio_app.exe | head -n 1)
[ -n "$window" ] || fail "no X window of the program"
xdotool windowfocus --sync "$window"
xdotool type --delay 40 "$url"
xdotool key Tab
xdotool type --delay 40 demo
xdotool key Down
xdotool type --delay 40 demo
xdotool key Return

# The sign-in is taken once the account is the active one in the program's database, its password
# kept out of it (in the Windows credential store).
database=$(find "$WINEPREFIX/drive_c/users" -path "*Tarvio Pro/databases/tarvio.db" | head -n 1)
[ -n "$database" ] || fail "the program made no database"
query="select count(*) from accounts where is_active = 1 and server_url = '$url'
  and username = 'demo' and password = ''"
signed_in=0
for _ in $(seq 240); do
  kill -0 "$app" 2>/dev/null || fail "the program ended during the sign-in"
  if [ "$(sqlite3 -readonly "$database" "$query" 2>/dev/null || echo 0)" = 1 ]; then
    signed_in=1
    break
  fi
  sleep 0.5
done
import -window root "$shots/signed_in.png"
[ "$signed_in" = 1 ] ||
  fail "the keyboard sign-in made no active account within 120 s (screenshot: $shots/signed_in.png)"
echo "the keyboard sign-in to $url made the account the active one"
