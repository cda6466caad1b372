#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "host/win32/engine_embedding.h"

namespace tarvio::host::win32::test {

// What the fake engine was asked and did, kept beyond the controller's life.
struct FakeEngineLog {
  int controllersMade = 0;
  int controllersReleased = 0;
  int width = 0;
  int height = 0;
  std::vector<std::string> arguments;
  std::vector<std::string> registrars;
  std::vector<UINT> messages;
  int fontReloads = 0;
  bool firstFrameDrawn = false;
  HWND view = nullptr;
};

// An engine whose view is a plain child window and whose first frame comes on a timer.
class FakeEngine : public EngineEmbedding {
 public:
  unsigned dpi = 96;
  bool makesEngine = true;
  bool makesView = true;
  // The engine handles these top-level messages itself (result 0).
  std::vector<UINT> handledMessages;
  // Closes the top-level window right after the first frame (a user closing it).
  bool closeAfterFirstFrame = false;
  std::shared_ptr<FakeEngineLog> log = std::make_shared<FakeEngineLog>();

  std::unique_ptr<EngineViewController> createViewController(int width, int height,
                                                             const EngineProject& project) override;
  unsigned dpiForMonitor(HMONITOR) override { return dpi; }
  void resynchronizeOutputStreams() override {}
};

// Pumps the thread's messages until `done` or the time-out (milliseconds) passes.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace tarvio::host::win32::test
