#pragma once

#include <memory>

#include <windows.h>

#include "host/engine_project.h"
#include "host/win32/engine_view_controller.h"

namespace tarvio::host::win32 {

// The UI engine's desktop embedding, as far as the host uses it.
class EngineEmbedding {
 public:
  virtual ~EngineEmbedding() = default;

  // Starts the engine from the project and makes its view of `width` x `height` physical
  // pixels; none when the engine or its view cannot be made.
  virtual std::unique_ptr<EngineViewController> createViewController(
      int width, int height, const EngineProject& project) = 0;
  virtual unsigned dpiForMonitor(HMONITOR monitor) = 0;
  // After the standard streams were reopened on a new console.
  virtual void resynchronizeOutputStreams() = 0;
};

}  // namespace tarvio::host::win32
