#include "host/win32/qt_engine_embedding.h"

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <shellscalingapi.h>
// clang-format on

#include <clocale>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "host/win32/qt_engine_view_controller.h"
#include "host/window_placement.h"

namespace tarvio::host::win32 {

QtEngineEmbedding::QtEngineEmbedding() {
  // libmpv's render interface needs OpenGL, chosen before any window exists (wine's shader
  // compiler also fails Qt's default Direct3D back-end). TARVIO_QUICK_BACKEND=software draws in
  // software instead: wine under Xvfb shows no OpenGL child window, so its tests do (wine
  // passes no QT_ variable on).
  QQuickWindow::setGraphicsApi(qEnvironmentVariable("TARVIO_QUICK_BACKEND") == "software"
                                   ? QSGRendererInterface::Software
                                   : QSGRendererInterface::OpenGL);
  QQuickStyle::setStyle(QString::fromLatin1(kControlsStyle));
  m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
  // libmpv needs the C numeric locale; Qt sets the user's at start.
  std::setlocale(LC_NUMERIC, "C");
}

QtEngineEmbedding::~QtEngineEmbedding() = default;

std::unique_ptr<EngineViewController> QtEngineEmbedding::createViewController(
    int width, int height, const EngineProject& project) {
  return QtEngineViewController::start(QCoreApplication::applicationDirPath(), project, width,
                                       height);
}

unsigned QtEngineEmbedding::dpiForMonitor(HMONITOR monitor) {
  UINT x = 0;
  UINT y = 0;
  if (GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) != S_OK || x == 0) return kBaseDpi;
  return x;
}

}  // namespace tarvio::host::win32
