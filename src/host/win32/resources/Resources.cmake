# The program's resources: manifest, icon group 101 and the version block, whose numbers come
# from the version the application code reports (data/app_version.h).
file(STRINGS "${TARVIO_SOURCE_DIR}/src/app/data/app_version.h" version_line REGEX "kAppVersion = \"")
if(NOT version_line MATCHES "\"([0-9]+)\\.([0-9]+)\\.([0-9]+)\\+([0-9]+)\"")
  message(FATAL_ERROR "no version in data/app_version.h: ${version_line}")
endif()
set(TARVIO_VERSION_TEXT "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}+${CMAKE_MATCH_4}")
set(TARVIO_VERSION_NUMBERS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},${CMAKE_MATCH_4}")
if(NOT EXISTS "${TARVIO_ICON_FILE}")
  message(FATAL_ERROR "TARVIO_ICON_FILE names no icon: '${TARVIO_ICON_FILE}'")
endif()
set(TARVIO_MANIFEST_FILE "${CMAKE_CURRENT_LIST_DIR}/tarvio_app.manifest")
set(TARVIO_RESOURCE_FILE "${CMAKE_BINARY_DIR}/tarvio_app.rc")
configure_file("${CMAKE_CURRENT_LIST_DIR}/tarvio_app.rc.in" "${TARVIO_RESOURCE_FILE}" @ONLY)
set_source_files_properties("${TARVIO_RESOURCE_FILE}" PROPERTIES
  OBJECT_DEPENDS "${TARVIO_ICON_FILE};${TARVIO_MANIFEST_FILE}")
