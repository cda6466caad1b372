# tarvio_add_qml_module(NAME URI uri VERSION x.y
#                       [SOURCES ...] [QML_FILES ...] [LIBS ...] [PRIVATE_LIBS ...])
# Makes NAME, a static library that is also the QML module URI (loaded from qrc:/, Qt 6.4 has no
# loadFromModule), its static plug-in, and NAME_qml: the one target a binary links to load the
# module (the library, the plug-in and the plug-in's import). LIBS are linked PUBLIC, beside
# Qt Core, Gui, Qml and Quick.
function(tarvio_add_qml_module name)
  cmake_parse_arguments(ARG "" "URI;VERSION" "SOURCES;QML_FILES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_URI OR NOT ARG_VERSION)
    message(FATAL_ERROR "tarvio_add_qml_module(${name}): URI and VERSION are required")
  endif()
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  string(REPLACE "." "_" uri_ident "${ARG_URI}")

  # The module's qmldir names what its types stand on: Qt Quick, and each of our modules it links,
  # so tools reading the module alone (qmllint, the type compiler) resolve every type.
  set(dependencies QtQml QtQuick)
  foreach(lib IN LISTS ARG_LIBS ARG_PRIVATE_LIBS)
    if(TARGET ${lib})
      get_target_property(lib_uri ${lib} TARVIO_QML_URI)
      if(lib_uri)
        list(APPEND dependencies ${lib_uri})
      endif()
    endif()
  endforeach()

  # A cross build leaves the QML to be compiled when it loads: the compiled forms are a third of
  # its build time.
  set(cachegen)
  if(CMAKE_CROSSCOMPILING)
    set(cachegen NO_CACHEGEN)
  endif()

  qt_add_library(${name} STATIC)
  set_target_properties(${name} PROPERTIES AUTOMOC ON TARVIO_QML_URI ${ARG_URI})
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION ${ARG_VERSION}
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${uri_path}
    DEPENDENCIES ${dependencies}
    ${cachegen}
    QML_FILES ${ARG_QML_FILES}
    SOURCES ${ARG_SOURCES}
  )
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/app)
  target_link_libraries(${name}
    PUBLIC ${ARG_LIBS} Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick
    PRIVATE ${ARG_PRIVATE_LIBS})
  tarvio_warnings(${name})

  # A static plug-in is only found when the binary imports it.
  set(import_source "${CMAKE_CURRENT_BINARY_DIR}/${name}_qml_import.cpp")
  file(CONFIGURE OUTPUT "${import_source}" CONTENT
    "// Registers the static QML plug-in of @ARG_URI@ with the binary that links it.\n#include <QtQml/qqmlextensionplugin.h>\n\nQ_IMPORT_QML_PLUGIN(@uri_ident@Plugin)\n"
    @ONLY)
  add_library(${name}_import OBJECT "${import_source}")
  target_link_libraries(${name}_import PRIVATE Qt6::Core Qt6::Qml)
  add_library(${name}_qml INTERFACE)
  target_link_libraries(${name}_qml INTERFACE
    ${name} ${name}plugin "$<TARGET_OBJECTS:${name}_import>")
  add_dependencies(${name}_qml ${name}_import)
endfunction()
