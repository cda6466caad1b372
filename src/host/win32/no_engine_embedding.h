#pragma once

#include "host/win32/engine_embedding.h"

namespace tarvio::host::win32 {

// The embedding of a build without a UI engine for Windows: no engine can be started, so the
// program takes its failure path (exit code 1, no window).
class NoEngineEmbedding : public EngineEmbedding {
 public:
  std::unique_ptr<EngineViewController> createViewController(int width, int height,
                                                             const EngineProject& project) override;
  unsigned dpiForMonitor(HMONITOR monitor) override;
  void resynchronizeOutputStreams() override {}
};

}  // namespace tarvio::host::win32
