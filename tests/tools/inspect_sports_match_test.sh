#!/usr/bin/env bash
# `inspect sports-match` after a sign-in to the loopback panel with the sport line-up and a guide
# load: the seeder's Superliga match lists Digi Sport 1 first, confirmed by the guide, and no news
# channel is recommended anywhere. Bad inputs exit 2.
# Usage: inspect_sports_match_test.sh INSPECT TEST_PANEL_SERVER WORK_DIR
set -euo pipefail
inspect="$1"
server="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=start_test_panel.bash
source "$(dirname "$0")/start_test_panel.bash"
start_test_panel "$server" "$work" --sports
out=""
fail() { echo "FAIL: $*" >&2; echo "$out" >&2; exit 1; }

# The XMLTV guide of the line-up reads as the program reads guides: every channel of the panel.
out="$("$inspect" xmltv "${url}/guide/sports.xml")"
grep -q '"channels": 25,' <<<"$out" || fail "the sports XMLTV guide lacks channels"

out="$("$inspect" catalogue "$url" demo demo "$work/db" --guide)"
grep -qE '^guide +channels=[0-9]+ programmes=[0-9]+ ' <<<"$out" || fail "no guide load"
"$inspect" sports-seed "$work/hub" > /dev/null
sqlite3 "$work/hub/sports_hub.db" \
  "SELECT payload_json FROM sports_hub_cache WHERE cache_key = 'live_scores'" > "$work/events.json"

out="$("$inspect" sports-match "$work/db" 1 "$work/events.json")"
superliga="$(grep '"event":"2001"' <<<"$out")" || fail "no line for the Superliga match"
grep -qE '"channels":\[\{"confidence":100,"confirmed":true,"name":"Digi Sport 1",' \
  <<<"$superliga" || fail "Digi Sport 1 is not first and confirmed"
grep -qE '"pool":[1-9]' <<<"$out" || fail "no pool size"
grep -qE '"audit":"events_analyzed=4 .*default_channel=Digi Sport 1 ' <<<"$out" ||
  fail "no audit line"
grep -qE '"ms":[0-9]+' <<<"$out" || fail "no time"
for news in "Digi 24" "Antena 3" "Realitatea"; do
  grep -q "\"name\":\"$news" <<<"$out" && fail "news channel $news recommended"
done

# Bad input: not an array, not JSON, an unknown account, a folder for a file.
echo '{"idEvent": 1}' > "$work/object.json"
echo 'not json' > "$work/bad.json"
for args in "$work/db 1 $work/object.json" "$work/db 1 $work/bad.json" \
  "$work/db 99 $work/events.json" "$work/db x $work/events.json" "$work/db 1 $work"; do
  set +e
  # shellcheck disable=SC2086
  out="$("$inspect" sports-match $args 2>&1)"
  code=$?
  set -e
  [[ "$code" == 2 ]] || fail "sports-match $args exited $code"
done
echo ok
