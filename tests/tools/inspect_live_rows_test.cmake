# Runs `inspect live-rows` on answers written here: a family of three qualities, a radio stream,
# a radio category and a separator; then on a file that is not JSON.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/streams.json" [=[[
  {"num":1,"name":"Pro TV SD","stream_id":11,"category_id":"1"},
  {"num":2,"name":"-----","stream_id":12,"category_id":"1"},
  {"num":3,"name":"Kiss FM","stream_id":13,"category_id":"1"},
  {"num":4,"name":"Pro TV FHD","stream_id":14,"category_id":"1"},
  {"num":5,"name":"Pro TV HD","stream_id":15,"category_id":"1"},
  {"num":6,"name":"Europa","stream_id":16,"category_id":"2"}
]]=])
file(WRITE "${WORK_DIR}/categories.json" [=[[
  {"category_id":"1","category_name":"\u2730 RO - Generale \u2730"},
  {"category_id":"2","category_name":"Radiouri"}
]]=])
file(WRITE "${WORK_DIR}/broken.json" "{\"not\": json")
set(failures "")

execute_process(COMMAND "${INSPECT}" live-rows "${WORK_DIR}/streams.json"
                        "${WORK_DIR}/categories.json"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "live-rows: exit ${rc} (${err})")
endif()
string(REGEX REPLACE "\n$" "" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines n)
if(NOT n EQUAL 3)
  message(FATAL_ERROR "live-rows: ${n} lines, wanted 2 rows and the counts:\n${out}")
endif()
list(GET lines 0 family)
list(GET lines 1 separator)
list(GET lines 2 counts)
foreach(check "family;name;Pro TV HD" "family;streamId;14" "family;num;1"
              "family;category;Generale" "separator;separator;ON" "counts;radioExcluded;2"
              "counts;families;1" "counts;count;2")
  list(GET check 0 var)
  list(GET check 1 key)
  list(GET check 2 wanted)
  string(JSON got GET "${${var}}" ${key})
  if(NOT got STREQUAL wanted)
    string(APPEND failures "\n${var}.${key}: ${got}, wanted ${wanted}")
  endif()
endforeach()
string(JSON tiers GET "${family}" tiers)
if(NOT tiers MATCHES "FHD.*HD.*SD")
  string(APPEND failures "\nfamily tiers: ${tiers}")
endif()

execute_process(COMMAND "${INSPECT}" live-rows "${WORK_DIR}/streams.json" --normal
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REGEX MATCHALL "\"streamId\"" rows "${out}")
list(LENGTH rows n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 5)
  string(APPEND failures "\n--normal: exit ${rc}, ${n} rows, wanted 5")
endif()

execute_process(COMMAND "${INSPECT}" live-rows "${WORK_DIR}/broken.json"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "not JSON")
  string(APPEND failures "\nbroken file: exit ${rc}, message '${err}'")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
