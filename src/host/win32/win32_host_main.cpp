#include "host/win32/win32_host_main.h"

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

#include <cstdio>

#include "host/engine_project.h"
#include "host/win32/engine_host_window.h"

namespace tarvio::host::win32 {

int runHostMain(EngineEmbedding& embedding, std::vector<std::string> arguments,
                std::span<const Win32HostPlugin> plugins) {
  EngineProject project = EngineProject::fromFolder(L"data");
  project.entrypointArguments = std::move(arguments);
  EngineHostWindow window(std::move(project), embedding, plugins);
  if (!window.create(L"tarvio_app", POINT{10, 10}, SIZE{1280, 720})) {
    std::fputs("tarvio_app: start failed: no main window with the engine's view\n", stderr);
    return 1;
  }
  window.setQuitOnClose(true);
  MSG message;
  BOOL result = 0;
  while ((result = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    // -1: the loop itself failed; going on would spin on the same failure.
    if (result == -1) {
      return 1;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CoUninitialize();
  return static_cast<int>(message.wParam);
}

}  // namespace tarvio::host::win32
