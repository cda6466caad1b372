# Runs `inspect cache-load` on a fresh folder with a saved get_vod_streams answer and checks the
# counts it prints, a second load into the same account, and the bad-input exits.
cmake_minimum_required(VERSION 3.25)
set(fixtures "${SOURCE_DIR}/tests/fixtures/panel")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(load expected_rc)
  execute_process(COMMAND "${INSPECT}" cache-load ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "inspect cache-load ${ARGN} exited ${rc}, wanted ${expected_rc}: ${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_counts)
  foreach(key account_id movies_read categories indexed_movies listed_movies)
    string(JSON value GET "${out}" ${key})
    list(APPEND got "${key}=${value}")
  endforeach()
  # Four movies in the answer; categories "12" (two movies) and "" (two).
  if(NOT got STREQUAL "account_id=1;movies_read=4;categories=2;indexed_movies=4;listed_movies=4")
    message(FATAL_ERROR "unexpected cache-load output: ${got}")
  endif()
endfunction()

load(0 "${WORK_DIR}" "${fixtures}/vod_streams.json")
expect_counts()
load(0 "${WORK_DIR}" "${fixtures}/vod_streams.json" 1)
expect_counts()
load(2 "${WORK_DIR}" "${fixtures}/vod_streams.json" 99)
load(2 "${WORK_DIR}" "${fixtures}/truncated.json")
load(2 "${WORK_DIR}" "${fixtures}/auth_failed.json")
load(2 "${WORK_DIR}" "${fixtures}/no_such_file.json")
load(2 "${WORK_DIR}")
