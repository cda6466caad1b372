/*
 * Answers for a missing engine: a view request logs the cause and yields null, on which
 * EngineHostWindow::createHook() gives false; the DPI is a constant.
 */
#include "host/win32/no_engine_embedding.h"

#include <cstdio>

#include "host/window_placement.h"

namespace tarvio::host::win32 {

std::unique_ptr<EngineViewController> NoEngineEmbedding::createViewController(
    int /*width*/, int /*height*/, const EngineProject& /*project*/) {
  std::fputs("tarvio_app: start failed: no UI engine in this build\n", stderr);
  return nullptr;
}

unsigned NoEngineEmbedding::dpiForMonitor(HMONITOR /*monitor*/) { return kBaseDpi; }

}  // namespace tarvio::host::win32
