#pragma once

#include <memory>

#include "host/win32/engine_embedding.h"

class QGuiApplication;

namespace tarvio::host::win32 {

// Qt's engine as the Windows host's embedding: one Qt GUI application for the process (Qt Quick
// on OpenGL, as libmpv's render path needs; the Qt Quick Controls style set here, the same as
// on Linux), and for the window a view controller over the application library.
class QtEngineEmbedding : public EngineEmbedding {
 public:
  // The Qt Quick Controls style the program's pages are drawn with on every system.
  static constexpr const char* kControlsStyle = "Fusion";

  QtEngineEmbedding();
  ~QtEngineEmbedding() override;

  std::unique_ptr<EngineViewController> createViewController(int width, int height,
                                                             const EngineProject& project) override;
  unsigned dpiForMonitor(HMONITOR monitor) override;
  // Qt writes through the C streams, which the new console's reopening already moved.
  void resynchronizeOutputStreams() override {}

 private:
  int m_argc = 1;
  char m_programName[12] = "tarvio_app";
  char* m_argv[2] = {m_programName, nullptr};
  std::unique_ptr<QGuiApplication> m_application;
};

}  // namespace tarvio::host::win32
