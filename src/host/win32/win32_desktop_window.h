#pragma once

#include <functional>
#include <optional>

#include <windows.h>

#include "frame/window/quick_desktop_window.h"

namespace tarvio::host::win32 {

// The window manager's Windows form: the program's Qt Quick view is a child of the host's
// top-level window, so size, place, title, state and the close request are that window's. The
// top-level is the view's root window at each call (the host adopts the view after the plug-ins
// were registered).
class Win32DesktopWindow : public frame::QuickDesktopWindow {
 public:
  explicit Win32DesktopWindow(QQuickWindow* view);

  void setSize(QSize size) override;
  void setMinimumSize(QSize size) override;
  void center() override;
  void setTitle(const QString& title) override;
  void setTitleBarHidden(bool hidden) override;
  void minimize() override;
  void maximize() override;
  void restore() override;
  void setFullScreen(bool fullScreen) override;
  bool isFullScreen() const override { return m_fullScreen; }
  void startDragging() override;
  // Closes the top-level window; the host then ends the program.
  QCoro::Task<void> destroy() override;
  State state() const override;
  void setStateListener(std::function<void(State)> listener) override;
  void setCloseRequestListener(std::function<void()> listener) override;

  // The top-level window's messages the program answers: the close request (held back for the
  // program's saves), the minimum size, the state changes.
  std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam);

 private:
  HWND topLevel() const;
  // Physical pixels of a logical length at the top-level's DPI.
  int physical(int logical) const;
  void reportStateLater();

  QQuickWindow* m_view;
  QSize m_minimumSize;
  bool m_fullScreen = false;
  bool m_destroying = false;
  LONG_PTR m_styleBeforeFullScreen = 0;
  WINDOWPLACEMENT m_placementBeforeFullScreen{};
  std::function<void(State)> m_stateListener;
  std::function<void()> m_closeListener;
};

}  // namespace tarvio::host::win32
