#!/usr/bin/env bash
# `inspect catalogue` against the loopback panel program: the cold load sends one category list
# and one item list per kind, the warm load on the cache it left sends nothing, and a panel
# without a request log leaves the loads uncounted.
# Usage: inspect_catalogue_test.sh INSPECT TEST_PANEL_SERVER WORK_DIR
set -euo pipefail
inspect="$1"
server="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=start_test_panel.bash
source "$(dirname "$0")/start_test_panel.bash"
start_test_panel "$server" "$work"
fail() { echo "FAIL: $*" >&2; echo "$out" >&2; exit 1; }

out="$("$inspect" catalogue "$url" demo demo "$work/db")"
expect() { grep -qE "$1" <<<"$out" || fail "no line matching: $1"; }
expect '^cold live +categories=[0-9]+ .* requests=2 get_live_categories=1 get_live_streams=1$'
expect '^cold movies +categories=[0-9]+ .* requests=2 get_vod_categories=1 get_vod_streams=1$'
expect '^cold series +categories=[0-9]+ .* requests=2 get_series=1 get_series_categories=1$'
for kind in live movies series; do expect "^warm $kind +.* requests=0$"; done
[[ "$(grep -c ' ms=[0-9]* ' <<<"$out")" == 6 ]] || fail "not six timed loads"

# Another run on the same cache is warm throughout.
out="$("$inspect" catalogue "$url" demo demo "$work/db")"
[[ "$(grep -c 'requests=0$' <<<"$out")" == 6 ]] || fail "a second run sent requests"

# Not the loopback panel: an error, or loads without counts; never a count made up.
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
if out="$("$inspect" catalogue "$url" demo demo "$work/db2" 2>&1)"; then
  fail "a dead panel passed"
fi
grep -q 'requests=[0-9]' <<<"$out" && fail "a dead panel was counted"
echo ok
