# Runs `inspect cache-load` on a fresh folder with a saved get_vod_streams answer and checks the
# counts it prints, a second load into the same account, and the bad-input exits; then a saved
# get_series answer, and `inspect genre-rows` over what the two left in the cache.
cmake_minimum_required(VERSION 3.25)
set(fixtures "${SOURCE_DIR}/tests/fixtures/panel")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# Runs one inspect command, checks its exit code and leaves its output in `out`.
function(run_inspect command expected_rc)
  execute_process(COMMAND "${INSPECT}" ${command} ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "inspect ${command} ${ARGN} exited ${rc}, wanted ${expected_rc}: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
macro(load)
  run_inspect(cache-load ${ARGN})
endmacro()

# The counts cache-load printed for a kind ("movies", "series"), against the expected text.
function(expect_counts kind expected)
  foreach(key account_id ${kind}_read categories indexed_${kind} listed_${kind})
    string(JSON value GET "${out}" ${key})
    list(APPEND got "${key}=${value}")
  endforeach()
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "unexpected cache-load output: ${got}")
  endif()
endfunction()

# Four movies in the answer; categories "12" (two movies) and "" (two).
set(movie_counts "account_id=1;movies_read=4;categories=2;indexed_movies=4;listed_movies=4")

load(0 "${WORK_DIR}" "${fixtures}/vod_streams.json")
expect_counts(movies "${movie_counts}")
load(0 "${WORK_DIR}" "${fixtures}/vod_streams.json" 1)
expect_counts(movies "${movie_counts}")
load(2 "${WORK_DIR}" "${fixtures}/vod_streams.json" 99)
load(2 "${WORK_DIR}" "${fixtures}/truncated.json")
load(2 "${WORK_DIR}" "${fixtures}/auth_failed.json")
load(2 "${WORK_DIR}" "${fixtures}/no_such_file.json")
load(2 "${WORK_DIR}")

# A saved get_series answer fills the series cache of the same account: three series in
# categories "5" and "" (the fourth entry is not an object).
load(0 "${WORK_DIR}" "${fixtures}/series.json")
expect_counts(series "account_id=1;series_read=3;categories=2;indexed_series=3;listed_series=3")

# The home genre rows of that cache: the adult series is left out, three titles rated 7 or
# more make the best-rated row, the drama series its genre row; two rows share too few titles
# for recommendations.
run_inspect(genre-rows 0 "${WORK_DIR}")
string(JSON rows LENGTH "${out}" rows)
string(JSON recommendations TYPE "${out}" recommendations)
string(JSON drama_label GET "${out}" rows 1 label)
string(JSON drama_count GET "${out}" rows 1 count)
string(JSON drama_first GET "${out}" rows 1 first 0)
string(JSON top_count GET "${out}" rows 0 count)
if(NOT rows EQUAL 2 OR NOT recommendations STREQUAL "NULL" OR NOT drama_label STREQUAL "Dramă"
   OR NOT drama_count EQUAL 1 OR NOT drama_first STREQUAL "series: Show" OR NOT top_count EQUAL 3)
  message(FATAL_ERROR "unexpected genre-rows output: ${out}")
endif()
run_inspect(genre-rows 2 "${WORK_DIR}" 99)
run_inspect(genre-rows 2)
