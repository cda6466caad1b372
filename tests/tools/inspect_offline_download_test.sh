#!/usr/bin/env bash
# `inspect offline-download` against the loopback panel program's media server: a movie and an
# episode are saved under the documents folder, and the video scene of `shot` plays the movie.
# Run in an X server (video pixels need OpenGL).
# Usage: inspect_offline_download_test.sh INSPECT TEST_PANEL_SERVER SHOT WORK_DIR
set -euo pipefail
inspect="$1"
server="$2"
shot="$3"
work="$4"
rm -rf "$work"
mkdir -p "$work"
"$server" --media "$work/media" demo 'p@ss/w' > "$work/urls" 2> "$work/server.err" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 600); do
  [[ "$(wc -l < "$work/urls")" -ge 2 ]] && break
  sleep 0.1
done
media="$(sed -n 2p "$work/urls")"
[[ -n "$media" ]] || { cat "$work/server.err" >&2; echo "FAIL: no media server" >&2; exit 1; }
fail() { echo "FAIL: $*" >&2; echo "$out" >&2; exit 1; }

out="$("$inspect" offline-download "$work/db" "$media" demo 'p@ss/w' --movie 12:mp4 \
  --episode 13:5:1:2:mkv --documents "$work/docs" --wifi-only off)" || fail "not all completed"
[[ "$(grep -c '"status":"completed"' <<<"$out")" == 2 ]] || fail "not two completed rows"
grep -q 'p@ss' <<<"$out" && fail "the password was printed"
movie="$work/docs/offline/1/vod/12.mp4"
[[ -s "$movie" && -s "$work/docs/offline/1/series/5/s1e2.mkv" ]] || fail "files missing"

# Mesa's allocations at exit are not the tool's: no leak check for the player.
out="$(ASAN_OPTIONS=detect_leaks=0 "$shot" --scene video --video "$movie" --out "$work/movie.png" 2>&1)" ||
  fail "shot failed"
grep -q '^wrote .* centre #' <<<"$out" || fail "no picture written"
grep -q 'centre #000000' <<<"$out" && fail "the movie showed no picture"
echo ok
