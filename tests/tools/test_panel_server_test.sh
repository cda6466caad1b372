#!/usr/bin/env bash
# The loopback panel program as a trial uses it: the catalogue of the sizes asked, loaded through
# the program's repositories; a guide with a programme on air now (short EPG and XMLTV); posters
# it serves; stream addresses that play numbered channels over TS and HLS, a movie, an episode and
# the archive, for its account only. Bad arguments exit 2.
# Usage: test_panel_server_test.sh INSPECT TEST_PANEL_SERVER WORK_DIR
set -euo pipefail
inspect="$1" server="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
out=""
fail() { echo "FAIL: $*" >&2; echo "$out" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO" >&2' ERR

for bad in "--channels" "--channels many" "--port 70000" "demo"; do
  status=0
  # shellcheck disable=SC2086
  "$server" $bad > /dev/null 2>&1 || status=$?
  [[ $status == 2 ]] || fail "exit $status for: $bad"
done

server_pid=""
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
# Starts the program with these arguments and sets `url`. The panel's line comes first, the media
# server's once its media is made.
start_server() {
  "$server" "$@" > "$work/urls" 2>> "$work/server.err" &
  server_pid=$!
  for _ in $(seq 1200); do
    [[ "$(wc -l < "$work/urls")" -ge 2 ]] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  url="$(head -n 1 "$work/urls")"
  [[ "$(wc -l < "$work/urls")" -ge 2 ]] || { out="$(cat "$work/server.err")"; fail "no media server"; }
}
start_server --channels 12 --movies 7 --series 5 --media "$work/media" viewer 'se cret'
api="$url/player_api.php?username=viewer&password=se%20cret"

out="$("$inspect" catalogue "$url" viewer 'se cret' "$work/db")"
expect() { grep -qE "$1" <<<"$out" || fail "no line matching: $1"; }
expect '^cold live +categories=[0-9]+ first_list=6 '
expect '^cold movies +categories=[0-9]+ first_list=7 '
expect '^cold series +categories=[0-9]+ first_list=5 '
count() { curl -sf "$api&action=$1" | grep -oE "\"$2\":" | wc -l; }
[[ "$(count get_live_categories category_id) $(count get_live_streams stream_id)" == "2 12" ]] ||
  fail "not 12 channels in 2 categories"
[[ "$(count get_vod_categories category_id) $(count get_vod_streams stream_id)" == "1 7" ]] ||
  fail "not 7 movies in 1 category"
[[ "$(count get_series_categories category_id) $(count get_series series_id)" == "1 5" ]] ||
  fail "not 5 series in 1 category"

# Posters the panel serves itself.
out="$(curl -sf "$api&action=get_vod_streams")"
poster="$(grep -oE '"stream_icon":"[^"]+"' <<<"$out" | sed -n 1p | cut -d'"' -f4)"
[[ "$poster" == "$url/"* ]] || fail "no poster address of the panel"
curl -sf -o "$work/poster" "$poster" || fail "no poster at $poster"
[[ "$(od -An -c -N 4 "$work/poster" | tr -d ' ')" == "211PNG" ]] || fail "the poster is not a picture"

# The programme on air now first in the short EPG (the guide follows the clock), and hours of
# archive in the whole guide.
before="$(date +%s)"
out="$(curl -sf "$api&action=get_short_epg&stream_id=1001&limit=4")"
after="$(date +%s)"
read -r start stop < <(grep -m1 -oE '"start_timestamp":"[0-9]+","stop_timestamp":"[0-9]+"' \
  <<<"$out" | tr -dc '0-9,\n' | tr ',' ' ')
((start <= after && before < stop)) || fail "the short EPG does not start on air"
out="$(curl -sf "$api&action=get_simple_data_table&stream_id=1001")"
(($(grep -o '"has_archive":1' <<<"$out" | wc -l) >= 11)) || fail "no hours of archive"
out="$("$inspect" xmltv "$url/xmltv.php?username=viewer&password=se%20cret")"
grep -q '"channels": 12,' <<<"$out" || fail "the XMLTV guide lacks channels"

# Every stream form plays real media through the panel, for the panel's account only.
probe() {
  ffprobe -v quiet -show_entries stream=codec_name,width -of csv=p=0 "$1" | grep . | sort -u | tr '\n' ' '
}
base="$url/live/viewer/se%20cret"
curl -sL --max-time 2 -o "$work/live.ts" "$base/1003.ts" || true
[[ "$(probe "$work/live.ts")" == "aac h264,320 " ]] || fail "the live TS is not a channel"
curl -sfL -o "$work/live.m3u8" "$base/1004.m3u8" || fail "no live playlist"
segment="$(grep -m1 '\.ts$' "$work/live.m3u8")"
curl -sfL -o "$work/segment.ts" "$base/$segment" || fail "no segment at $segment"
[[ "$(probe "$work/segment.ts")" == "aac h264,320 " ]] || fail "the HLS segment is not a channel"
curl -sL --max-time 2 -o "$work/archive.ts" \
  "$url/streaming/timeshift.php?username=viewer&password=se%20cret&stream=1001&start=x&duration=30" ||
  true
[[ "$(probe "$work/archive.ts")" == "aac h264,320 " ]] || fail "the archive is not a channel"
for vod in movie/viewer/se%20cret/20001.mkv series/viewer/se%20cret/40001.mkv; do
  curl -sfL -o "$work/vod" "$url/$vod" || fail "no answer at $vod"
  [[ "$(probe "$work/vod")" == *h264* ]] || fail "$vod is no film"
done
status="$(curl -s -o /dev/null -w '%{http_code}' "$url/live/viewer/wrong/1003.ts")"
[[ "$status" == 403 ]] || fail "a wrong password got $status"

# Saved answers of a panel play too.
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
mkdir -p "$work/answers"
echo '[{"num":7,"name":"Seven","stream_id":9001},{"num":42,"name":"Forty-two","stream_id":9002}]' \
  > "$work/answers/get_live_streams.json"
start_server --answers "$work/answers" --media "$work/media"
out="$(curl -sf "$url/player_api.php?username=demo&password=demo&action=get_live_streams")"
grep -q Forty-two <<<"$out" || fail "the saved live list is not served"
curl -sL --max-time 2 -o "$work/saved.ts" "$url/live/demo/demo/9002.ts" || true
[[ "$(probe "$work/saved.ts")" == "aac h264,320 " ]] || fail "a saved channel does not play"
# Each run ends cleanly, with nothing for the sanitizers.
kill "$server_pid"
wait "$server_pid" || fail "the program did not end with 0"
out="$(cat "$work/server.err")"
[[ -z "$out" ]] || fail "the program wrote errors"
echo ok
