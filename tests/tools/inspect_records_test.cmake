# Runs the record subcommands of `inspect` on saved panel answers with real-panel quirks and
# checks the exit code, the record count and some fields of the JSON lines they print.
cmake_minimum_required(VERSION 3.25)
set(fixtures "${SOURCE_DIR}/tests/fixtures/panel")
set(failures "")

# expect(COMMAND FILE RC COUNT [LINE|KEY|... EXPECTED]...): a path starts with the line number;
# EXPECTED "<null>" asks for a JSON null.
function(expect command file rc count)
  execute_process(COMMAND "${INSPECT}" ${command} "${fixtures}/${file}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE got)
  set(where "inspect ${command} ${file}")
  if(NOT got EQUAL rc)
    set(failures "${failures}\n${where}: exit ${got}, wanted ${rc} (${err})" PARENT_SCOPE)
    return()
  endif()
  if(NOT rc EQUAL 0)
    if(err STREQUAL "")
      set(failures "${failures}\n${where}: no error message" PARENT_SCOPE)
    endif()
    return()
  endif()
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  list(POP_BACK lines last)
  string(JSON n GET "${last}" count)
  list(LENGTH lines printed)
  if(NOT n EQUAL count OR NOT printed EQUAL count)
    set(failures "${failures}\n${where}: count ${n}, ${printed} lines, wanted ${count}" PARENT_SCOPE)
  endif()
  set(checks "${ARGN}")  # quoted: keeps empty expected values
  list(LENGTH checks remaining)
  while(remaining GREATER 1)
    list(POP_FRONT checks path expected)
    math(EXPR remaining "${remaining} - 2")
    string(REPLACE "|" ";" path "${path}")
    list(POP_FRONT path line)
    list(GET lines ${line} json)
    if(expected STREQUAL "<null>")
      string(JSON value ERROR_VARIABLE error TYPE "${json}" ${path})
      set(expected NULL)
    else()
      string(JSON value ERROR_VARIABLE error GET "${json}" ${path})
    endif()
    if(error OR NOT value STREQUAL expected)
      set(failures "${failures}\n${where}: line ${line} ${path} = '${value}' ${error}, wanted '${expected}'" PARENT_SCOPE)
    endif()
  endwhile()
endfunction()

# Unreadable elements and one without a stream_id are skipped.
expect(live-streams live_streams.json 0 3
       "0|streamId" 101 "0|tvArchive" ON "0|tvArchiveDuration" 3
       "1|streamId" 102 "1|tvArchive" ON "1|categoryId" "" "1|customSid" "<null>"
       "1|streamType" live
       "2|streamId" 0 "2|categoryId" 7 "2|categoryIds|2" 0 "2|isAdult" ON)
expect(live-categories live_categories.json 0 4
       "1|categoryId" 7 "1|categoryImage" "<null>" "2|categoryImage" "http://img.example/kids.png")
expect(vod-streams vod_streams.json 0 4
       "0|displayYearLabel" 2049 "0|streamId" 5001 "1|containerExtension" mkv
       "1|tmdb" 12 "2|categoryIds|0" 12 "3|ratingLabel" "3.0" "3|isAdult" ON)
# List keys sent as "", null, one text or one number; an object where a list belongs loses only
# its own record; numbers beyond 64 bits read as unreadable numbers.
expect(vod-streams vod_streams_list_keys.json 0 5
       "0|streamId" 6001 "1|streamId" 6002 "2|categoryIds|0" 12 "3|categoryIds|0" 13
       "4|streamId" 0 "4|tmdb" 99999999999999999999 "4|rating5based" "0.0")
expect(vod-info vod_info.json 0 1
       "0|info|movieImage" "" "0|info|cast" "A, B" "0|info|synopsis" "A plot."
       "0|movieData|streamId" 5002 "0|movieData|containerExtension" mp4)
# "info": [] and "movie_data": [] are empty objects.
expect(vod-info vod_info_empty_info.json 0 1
       "0|info|name" "" "0|movieData|streamId" 5003 "0|movieData|name" "Film without details")
expect(vod-info vod_info_list_keys.json 0 1
       "0|info|backdropPath|0" "http://img.example/b5004.jpg" "0|info|durationSecs" 5400
       "0|movieData|streamId" 0 "0|movieData|containerExtension" mkv)
expect(series series.json 0 3 "0|tmdb" 1399 "1|releaseDate" 2020 "1|lastModified" 1600000000
       "2|seriesId" 303)
expect(series series_list_keys.json 0 5
       "0|seriesId" 401 "1|seriesId" 402 "2|backdropPath|0" "http://img.example/b403.jpg"
       "2|categoryIds|0" 5 "3|categoryIds|0" 6 "4|seriesId" 406 "4|categoryIds|1" 7)
expect(series-info series_info_by_season.json 0 1
       "0|seasons|0|name" Specials "0|seasons|1|episodeCount" 10 "0|seasons|2|episodeCount" 1
       "0|seasons|3|name" "Sezon 3" "0|info|name" Show
       "0|episodes|0|season" 1 "0|episodes|0|episodes|0|id" 1001 "0|episodes|0|episodes|1|episodeLabel" S01E02)
expect(series-info series_info_flat.json 0 1
       "0|info|name" "Flat show" "0|seasons|0|name" "Sezon 1" "0|episodes|0|episodes|2|title" Three)
expect(series-info series_info_by_id.json 0 1
       "0|episodes|0|season" 1 "0|episodes|0|episodes|0|id" 5002 "0|seasons|0|name" Specials)
expect(short-epg short_epg.json 0 2
       "0|title" "Ştiri de seară" "0|isNowPlaying" ON "0|catchupStartParam" "2024-03-01:20-30"
       "1|title" "Plain title, not base64" "1|isNowPlaying" OFF)
expect(live-streams html_error.json 2 0)
expect(vod-streams truncated.json 2 0)
expect(live-streams auth_failed.json 2 0)
expect(series-info live_streams.json 2 0)
expect(short-epg no_such_file.json 2 0)

execute_process(COMMAND "${INSPECT}" live-streams RESULT_VARIABLE got OUTPUT_QUIET ERROR_QUIET)
if(NOT got EQUAL 2)
  set(failures "${failures}\ninspect live-streams without a file: exit ${got}, wanted 2")
endif()

# A device or a FIFO is refused at once, never read without end or waited on.
set(fifo "${CMAKE_CURRENT_BINARY_DIR}/inspect_records_fifo")
file(REMOVE "${fifo}")
execute_process(COMMAND mkfifo "${fifo}")
foreach(special /dev/zero "${fifo}")
  execute_process(COMMAND "${INSPECT}" live-streams "${special}" RESULT_VARIABLE got
                  ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 20)
  if(NOT got EQUAL 2 OR NOT err MATCHES "is not a regular file")
    set(failures "${failures}\ninspect live-streams ${special}: exit ${got}, wanted 2: ${err}")
  endif()
endforeach()
file(REMOVE "${fifo}")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
