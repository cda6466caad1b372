// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

#include "host/win32/command_line_arguments.h"
#include "host/win32/debug_console.h"
#include "host/win32/win32_host_main.h"
#ifdef TARVIO_QT_ENGINE
#include "host/win32/qt_engine_embedding.h"
#include "host/win32/qt_host_plugins.h"
#else
#include "host/win32/no_engine_embedding.h"
#endif

int APIENTRY wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, wchar_t* /*commandLine*/,
                      int /*showCommand*/) {
#ifdef TARVIO_QT_ENGINE
  tarvio::host::win32::QtEngineEmbedding embedding;
  const auto plugins = tarvio::host::win32::qtHostPlugins();
#else
  tarvio::host::win32::NoEngineEmbedding embedding;
  const auto plugins = tarvio::host::win32::win32HostPlugins();
#endif
  // Started from a console the program writes to it; under a debugger it gets its own.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
    tarvio::host::win32::openDebugConsole(embedding);
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return tarvio::host::win32::runHostMain(
      embedding, tarvio::host::win32::collectCommandLineArguments(), plugins);
}
