# Runs `inspect xmltv` on a small guide, plain and gzip (behind a .xml name), and on bad input.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/gz")
file(WRITE "${WORK_DIR}/guide.xml" [=[<?xml version="1.0" encoding="UTF-8"?>
<tv>
  <programme start="20240301210000 +0200" stop="20240301220000 +0200" channel="two.test"><title>Late</title></programme>
  <programme start="20240301200000 +0200" stop="20240301210000 +0200" channel="two.test"><title>Early &amp; first</title></programme>
  <programme start="20240301200000 +0200" stop="20240301210000 +0200" channel="one.test"><title>Only</title></programme>
</tv>
]=])
file(ARCHIVE_CREATE OUTPUT "${WORK_DIR}/gz/guide.xml" PATHS "${WORK_DIR}/guide.xml" FORMAT raw
     COMPRESSION GZip)

foreach(path "${WORK_DIR}/guide.xml" "${WORK_DIR}/gz/guide.xml")
  execute_process(COMMAND "${INSPECT}" xmltv "${path}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "inspect xmltv ${path} exited ${rc}")
  endif()
  string(JSON channels GET "${out}" channels)
  string(JSON programmes GET "${out}" programmes)
  string(JSON first GET "${out}" first_channels 0 id)
  string(JSON title GET "${out}" first_channels 0 first title)
  string(JSON last GET "${out}" first_channels 0 last title)
  string(JSON stop GET "${out}" first_channels 0 last stop_timestamp)
  if(NOT channels EQUAL 2 OR NOT programmes EQUAL 3 OR NOT first STREQUAL "two.test"
     OR NOT title STREQUAL "Early & first" OR NOT last STREQUAL "Late" OR NOT stop EQUAL 1709323200)
    message(FATAL_ERROR "unexpected xmltv output for ${path}:\n${out}")
  endif()
  string(JSON ms GET "${out}" parse_ms)
  string(JSON mb GET "${out}" peak_memory_mb)
  if(ms LESS 0 OR mb LESS_EQUAL 0)
    message(FATAL_ERROR "no parse time or peak memory:\n${out}")
  endif()
endforeach()

# A guide without stop times, its dates without seconds: each programme ends where the next one
# of its channel starts; the last of a channel has no end and is left out.
file(WRITE "${WORK_DIR}/no_stop.xml" [=[<?xml version="1.0" encoding="UTF-8"?>
<tv>
  <programme start="202403012000 +0200" channel="a.test"><title>A1</title></programme>
  <programme start="202403012000 +0200" channel="b.test"><title>B1</title></programme>
  <programme start="202403012130 +0200" channel="a.test"><title>A2</title></programme>
  <programme start="202403012100 +0200" channel="b.test"><title>B2</title></programme>
  <programme start="202403012300 +0200" channel="a.test"><title>A3</title></programme>
  <programme start="202403012200 +0200" channel="b.test"><title>B3</title></programme>
</tv>
]=])
execute_process(COMMAND "${INSPECT}" xmltv "${WORK_DIR}/no_stop.xml" OUTPUT_VARIABLE out
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "inspect xmltv no_stop.xml exited ${rc}")
endif()
string(JSON channels GET "${out}" channels)
string(JSON programmes GET "${out}" programmes)
string(JSON stop GET "${out}" first_channels 0 last stop_timestamp)
if(NOT channels EQUAL 2 OR NOT programmes EQUAL 4 OR NOT stop EQUAL 1709326800)
  message(FATAL_ERROR "unexpected xmltv output for no_stop.xml:\n${out}")
endif()

# An empty file says so.
file(WRITE "${WORK_DIR}/empty.xml" "")
execute_process(COMMAND "${INSPECT}" xmltv "${WORK_DIR}/empty.xml" RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "the guide is empty")
  message(FATAL_ERROR "inspect xmltv empty.xml exited ${rc}: ${err}")
endif()

file(WRITE "${WORK_DIR}/broken.xml" "<tv><programme channel=\"x\"")
foreach(bad "${WORK_DIR}/broken.xml" "${WORK_DIR}/missing.xml" "${WORK_DIR}/gz")
  execute_process(COMMAND "${INSPECT}" xmltv "${bad}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "inspect xmltv ${bad} exited ${rc}, wanted 2")
  endif()
endforeach()
