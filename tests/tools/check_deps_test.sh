#!/usr/bin/env bash
# scripts/check-deps on scratch trees: one with an include and a link against the direction must
# fail naming file and line; the same tree mended, and the real tree, must pass.
set -euo pipefail
check="$1/scripts/check-deps"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/src/app/data/local" "$scratch/src/app/panel" "$scratch/src/app/catalogue"
printf '#include "data/local/a.h"\n#include "support/sqlite/database.h"\n#include "panel/xtream_api_client.h"\n' \
  > "$scratch/src/app/data/local/a.cpp"
printf '#include <QQuickItem>\n' > "$scratch/src/app/catalogue/c.cpp"
printf 'add_library(app_data STATIC a.cpp)\ntarget_link_libraries(app_data PUBLIC app_panel)\n' \
  > "$scratch/src/app/data/CMakeLists.txt"

set +e
out="$("$check" "$scratch/src" 2>&1)"
status=$?
set -e
fail() { echo "FAIL: $1"; echo "$out"; exit 1; }
[ $status -ne 0 ] || fail "a data file including panel/ passed"
grep -q "src/app/data/local/a.cpp:3: data may not include \"panel/xtream_api_client.h\"" <<<"$out" ||
  fail "the wrong include is not named with its file and line"
grep -q "src/app/catalogue/c.cpp:1: catalogue stays headless" <<<"$out" || fail "Qt Quick in catalogue passed"
grep -q "src/app/data/CMakeLists.txt:2: data links app_panel" <<<"$out" || fail "the upward link passed"
[ "$(grep -c 'a.cpp:[12]:' <<<"$out")" -eq 0 ] || fail "an allowed include was reported"

printf '#include "data/local/a.h"\n' > "$scratch/src/app/data/local/a.cpp"
rm "$scratch/src/app/catalogue/c.cpp"
printf 'add_library(app_data STATIC a.cpp)\n' > "$scratch/src/app/data/CMakeLists.txt"
out="$("$check" "$scratch/src" 2>&1)" || fail "the mended tree failed"
out="$("$check" "$1/src" 2>&1)" || fail "the project's own tree failed"
echo "check-deps test: ok"
