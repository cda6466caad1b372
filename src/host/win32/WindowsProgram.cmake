# The Windows program of a cross build (included from src/host): tarvio_app.exe, the Windows
# host with Qt's engine embedded, over the plug-ins and the application library data/app.dll.
set(win32_src "${CMAKE_CURRENT_LIST_DIR}")
# Qt Quick Controls: the host sets their style before the first page loads.
find_package(Qt6 6.4 REQUIRED COMPONENTS QuickControls2)

# The plug-ins' registry, shared with the Linux host.
add_library(host_plugins_registry STATIC
  host_plugin_registrar.cpp
  plugin_registry.cpp
  host_plugins.cpp
)
target_include_directories(host_plugins_registry PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(host_plugins_registry PUBLIC Qt6::Gui Qt6::Qml Qt6::Quick
  plugin_audio_player plugin_connectivity plugin_credential_store plugin_mpv_libraries
  plugin_mpv_video_output plugin_screen_brightness plugin_screen_info plugin_url_launcher
  plugin_volume_control plugin_window_manager)
tarvio_warnings(host_plugins_registry)

include(${win32_src}/HostSources.cmake)
add_library(win32_host STATIC
  engine_project.cpp
  window_placement.cpp
  ${TARVIO_WIN32_HOST_SOURCES}
  ${win32_src}/qt_engine_embedding.cpp
  ${win32_src}/qt_engine_view_controller.cpp
  ${win32_src}/qt_host_plugins.cpp
  ${win32_src}/win32_desktop_window.cpp
)
set_target_properties(win32_host PROPERTIES AUTOMOC ON)
target_compile_definitions(win32_host PUBLIC
  UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
target_include_directories(win32_host PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(win32_host PUBLIC host_plugins_registry Qt6::Gui Qt6::Qml Qt6::Quick
  Qt6::QuickControls2 dwmapi ole32 shell32 shcore user32 advapi32)
tarvio_warnings(win32_host)

# The icon, drawn at configure time by its generator compiled for the build machine (the
# resources need it then).
set(icon_tool "${CMAKE_BINARY_DIR}/host-tools/tarvio_icon")
set(TARVIO_ICON_FILE "${CMAKE_BINARY_DIR}/tarvio_app.ico")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/host-tools")
execute_process(
  COMMAND c++ -std=c++20 -O1 -o "${icon_tool}" "${PROJECT_SOURCE_DIR}/tools/icon/icon_main.cpp"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${icon_tool}" "${TARVIO_ICON_FILE}" COMMAND_ERROR_IS_FATAL ANY)
set(TARVIO_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
include(${win32_src}/resources/Resources.cmake)

add_executable(tarvio_app WIN32 ${win32_src}/win_main.cpp ${TARVIO_RESOURCE_FILE})
target_compile_definitions(tarvio_app PRIVATE TARVIO_QT_ENGINE)
target_compile_options(tarvio_app PRIVATE -municode)
target_link_libraries(tarvio_app PRIVATE win32_host)
target_link_options(tarvio_app PRIVATE -municode -mwindows)
set_target_properties(tarvio_app PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
add_dependencies(tarvio_app app)
tarvio_warnings(tarvio_app)

# The folder that runs on Windows as it is: the program, its library, Qt's plug-ins and QML
# modules, and every DLL they import (scripts/windows-deploy follows the imports).
set(qt_prefix "${QT6_INSTALL_PREFIX}")
set(deploy_dir "${CMAKE_BINARY_DIR}/deploy")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE mingw_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(mingw_runtime_dir "${mingw_libstdcxx}" DIRECTORY)
add_custom_target(tarvio_windows_deploy
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${deploy_dir}"
  COMMAND "${PROJECT_SOURCE_DIR}/scripts/windows-deploy" --to "${deploy_dir}"
    --search "${qt_prefix}/bin" --search "${mingw_runtime_dir}"
    --search "${qt_prefix}/lib" --search /usr/x86_64-w64-mingw32/lib
    "$<TARGET_FILE:tarvio_app>" "$<TARGET_FILE:app>=data/app.dll"
    "${win32_src}/resources/qt.conf"
    "${qt_prefix}/plugins/platforms/qwindows.dll=plugins/platforms/qwindows.dll"
    "${qt_prefix}/plugins/imageformats=plugins/imageformats"
    "${qt_prefix}/plugins/tls=plugins/tls"
    "${qt_prefix}/plugins/multimedia=plugins/multimedia"
    "${qt_prefix}/qml/QtQml=qml/QtQml"
    "${qt_prefix}/qml/QtQuick=qml/QtQuick"
  DEPENDS tarvio_app app
  COMMENT "Deploying the Windows program into ${deploy_dir}"
  VERBATIM)
