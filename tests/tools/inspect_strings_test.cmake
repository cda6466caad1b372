# Runs `inspect strings` on two keys with a count, then on a key the table lacks and on a count
# that is not a number.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${INSPECT}" strings --count 3 liveTv replayTv
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "strings: exit ${rc} (${err})")
endif()
foreach(check "liveTv;en;Live TV" "replayTv;pl;Archiwum TV" "channels;ru;📺 3 канала доступно"
              "channels;pl;📺 3 kanały dostępne" "watched;tr;%3 izlendi")
  list(GET check 0 key)
  list(GET check 1 language)
  list(GET check 2 wanted)
  string(JSON got ERROR_VARIABLE missing GET "${out}" "${key}" "${language}")
  if(missing OR NOT got STREQUAL wanted)
    message(FATAL_ERROR "strings: ${key}/${language} is '${got}', wanted '${wanted}':\n${out}")
  endif()
endforeach()
string(JSON languages LENGTH "${out}" "liveTv")
if(NOT languages EQUAL 12)
  message(FATAL_ERROR "strings: ${languages} languages for liveTv:\n${out}")
endif()

foreach(bad "noSuchKey" "--count;x;liveTv")
  execute_process(COMMAND "${INSPECT}" strings ${bad} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "strings ${bad}: exit ${rc}, wanted 2 (bad input)")
  endif()
endforeach()
