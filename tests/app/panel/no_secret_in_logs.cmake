# Runs the whole panel test program with every product log category at debug level and fails when
# its output holds the test password, plain or percent-encoded.
execute_process(COMMAND ${PANEL_TESTS} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "panel_tests failed (${rc})")
endif()
foreach(secret "Pa&s=w+rd/5ecr3t#x" "Pa%26s%3Dw%2Brd%2F5ecr3t%23x" "5ecr3t")
  string(FIND "${out}" "${secret}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the test password reached the log output")
  endif()
endforeach()
string(LENGTH "${out}" size)
message(STATUS "searched ${size} characters of log output")
