# The Windows host's own sources, relative to this folder: the same in the host's cross sub-build
# (without an engine) and in the Windows program of a cross build of the whole project.
set(TARVIO_WIN32_HOST_SOURCES
  command_line_arguments.cpp
  debug_console.cpp
  engine_host_window.cpp
  execution_state_screen_saver_hold.cpp
  title_bar_theme.cpp
  wide_to_utf8.cpp
  win32_host_main.cpp
  win32_host_plugins.cpp
  win32_window.cpp
  window_class_registry.cpp
)
list(TRANSFORM TARVIO_WIN32_HOST_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
