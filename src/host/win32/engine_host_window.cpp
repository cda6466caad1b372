/*
 * Fills a native window with the engine's view and keeps it hidden until there is a frame to show.
 * createHook() makes the controller at the client area's size, registers the plug-ins, then adopts
 * the view as child content.
 */
#include "host/win32/engine_host_window.h"

namespace tarvio::host::win32 {

EngineHostWindow::EngineHostWindow(EngineProject project, EngineEmbedding& embedding,
                                   std::span<const Win32HostPlugin> plugins)
    : Win32Window([&embedding](HMONITOR monitor) { return embedding.dpiForMonitor(monitor); }),
      m_project(std::move(project)),
      m_embedding(embedding),
      m_plugins(plugins) {}

EngineHostWindow::~EngineHostWindow() { m_controller.reset(); }

bool EngineHostWindow::createHook() {
  if (!Win32Window::createHook()) {
    return false;
  }
  const RECT frame = clientArea();
  m_controller.reset();
  m_controller = m_embedding.createViewController(frame.right - frame.left,
                                                  frame.bottom - frame.top, m_project);
  // A controller may exist without an engine or a view, so all three are checked before use.
  if (!m_controller || !m_controller->hasEngine() || m_controller->viewWindow() == nullptr) {
    return false;
  }
  registerHostPlugins(*m_controller, m_plugins);
  setChildContent(m_controller->viewWindow());
  // Set before the redraw is forced, so the frame that shows the window cannot come before its
  // callback.
  m_controller->setNextFrameCallback([this] { show(); });
  m_controller->forceRedraw();
  return true;
}

LRESULT EngineHostWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The engine sees a message first, and its answer is final; null until createHook() has made the
  // controller.
  if (m_controller) {
    if (const auto result = m_controller->handleTopLevelMessage(window, message, wparam, lparam)) {
      return *result;
    }
  }
  if (message == WM_FONTCHANGE && m_controller) {
    m_controller->reloadSystemFonts();
  }
  return Win32Window::handleMessage(window, message, wparam, lparam);
}

void EngineHostWindow::destroyHook() {
  if (m_controller) {
    m_controller.reset();
  }
}

}  // namespace tarvio::host::win32
