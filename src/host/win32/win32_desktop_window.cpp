/*
 * Carries out the program's window calls on the root window above the Qt Quick view, and turns
 * that window's messages into listener calls. State reports go through Qt's event queue, while a
 * close request calls its listener directly. Two flags steer this: m_fullScreen, kept here because
 * Windows has no such window state, and m_destroying, which lets the program's own close pass and
 * silences later state reports.
 */
#include "host/win32/win32_desktop_window.h"

#include <QCoro/QCoroTask>

#include "host/window_placement.h"

namespace tarvio::host::win32 {

Win32DesktopWindow::Win32DesktopWindow(QQuickWindow* view)
    : QuickDesktopWindow(view), m_view(view) {
  m_placementBeforeFullScreen.length = sizeof(WINDOWPLACEMENT);
}

HWND Win32DesktopWindow::topLevel() const {
  return GetAncestor(reinterpret_cast<HWND>(m_view->winId()), GA_ROOT);
}

// At twice kBaseDpi a length of 400 becomes 800; MulDiv rounds to the nearest pixel.
int Win32DesktopWindow::physical(int logical) const {
  return MulDiv(logical, static_cast<int>(GetDpiForWindow(topLevel())), kBaseDpi);
}

void Win32DesktopWindow::setSize(QSize size) {
  HWND window = topLevel();
  // The size is that of the client area. The adjustment grows the rectangle outwards, so left and
  // top can turn negative and the full size is the difference of the edges.
  RECT frame{0, 0, physical(size.width()), physical(size.height())};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                           GetDpiForWindow(window));
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Nothing is resized here; the value is used when Windows next sends WM_GETMINMAXINFO.
void Win32DesktopWindow::setMinimumSize(QSize size) { m_minimumSize = size; }

void Win32DesktopWindow::center() {
  HWND window = topLevel();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  RECT frame{};
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) ||
      !GetWindowRect(window, &frame)) {
    return;
  }
  // The work area leaves out the taskbar and need not start at 0: in one from 1920 to 3840, a
  // window 1000 wide goes to 1920 + (1920 - 1000) / 2 = 2380.
  const RECT& area = monitor.rcWork;
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32DesktopWindow::setTitle(const QString& title) {
  SetWindowTextW(topLevel(), reinterpret_cast<const wchar_t*>(title.utf16()));
}

void Win32DesktopWindow::setTitleBarHidden(bool hidden) {
  HWND window = topLevel();
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  style = hidden ? (style & ~LONG_PTR{WS_CAPTION}) : (style | WS_CAPTION);
  SetWindowLongPtrW(window, GWL_STYLE, style);
  // Windows keeps the old frame after a style change until SWP_FRAMECHANGED makes it work the
  // frame out again.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Win32DesktopWindow::minimize() { ShowWindow(topLevel(), SW_MINIMIZE); }
void Win32DesktopWindow::maximize() { ShowWindow(topLevel(), SW_MAXIMIZE); }

void Win32DesktopWindow::restore() {
  // Leaving full screen brings back the earlier placement, which may be maximized; a further
  // SW_RESTORE would undo that.
  if (m_fullScreen) {
    setFullScreen(false);
    return;
  }
  ShowWindow(topLevel(), SW_RESTORE);
}

void Win32DesktopWindow::setFullScreen(bool fullScreen) {
  if (fullScreen == m_fullScreen) return;
  HWND window = topLevel();
  if (fullScreen) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // Both queries come before the first change, so a failure leaves the window and m_fullScreen
    // as they were.
    if (!GetWindowPlacement(window, &m_placementBeforeFullScreen) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
      return;
    }
    m_styleBeforeFullScreen = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, m_styleBeforeFullScreen & ~LONG_PTR{WS_OVERLAPPEDWINDOW});
    const RECT& area = monitor.rcMonitor;
    m_fullScreen = true;
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  } else {
    m_fullScreen = false;
    SetWindowLongPtrW(window, GWL_STYLE, m_styleBeforeFullScreen);
    SetWindowPlacement(window, &m_placementBeforeFullScreen);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
  reportStateLater();
}

void Win32DesktopWindow::startDragging() {
  HWND window = topLevel();
  // While the view holds the mouse capture, the top-level window cannot take over the drag. Once
  // it is released, the simulated press on the caption starts Windows' own move loop.
  ReleaseCapture();
  SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

QCoro::Task<void> Win32DesktopWindow::destroy() {
  // Set before the post, so that handleTopLevelMessage lets this WM_CLOSE through instead of
  // asking the close listener again.
  m_destroying = true;
  // Posted: the host's window goes, and the engine with it, once this call has returned.
  PostMessageW(topLevel(), WM_CLOSE, 0, 0);
  co_return;
}

// The order of the checks decides where states overlap: a full-screen window that is minimized
// reports minimized, and a hidden one reports hidden whatever else holds.
frame::DesktopWindow::State Win32DesktopWindow::state() const {
  HWND window = topLevel();
  if (!IsWindowVisible(window)) return State::hidden;
  if (IsIconic(window)) return State::minimized;
  if (m_fullScreen) return State::fullScreen;
  if (IsZoomed(window)) return State::maximized;
  return State::normal;
}

void Win32DesktopWindow::setStateListener(std::function<void(State)> listener) {
  // Copied first, because the base class takes the original by move.
  m_stateListener = listener;
  QuickDesktopWindow::setStateListener(std::move(listener));
}

void Win32DesktopWindow::setCloseRequestListener(std::function<void()> listener) {
  m_closeListener = listener;
  QuickDesktopWindow::setCloseRequestListener(std::move(listener));
}

void Win32DesktopWindow::reportStateLater() {
  // After the message's own handling, which is what changes the state.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The state is read when the queued call runs, so two quick changes may report the same
        // final state twice. With this object as the context, Qt drops the call if the object is
        // gone by then.
        if (m_stateListener && !m_destroying) m_stateListener(state());
      },
      Qt::QueuedConnection);
}

std::optional<LRESULT> Win32DesktopWindow::handleTopLevelMessage(HWND /*window*/, UINT message,
                                                                 WPARAM /*wparam*/, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      if (m_destroying || !m_closeListener) return std::nullopt;
      // Returning 0 keeps the window open. The program ends it later through destroy(), whose
      // WM_CLOSE takes the branch above.
      m_closeListener();
      return 0;
    case WM_GETMINMAXINFO:
      // QSize counts as empty when either side is 0 or less, so a minimum for the width alone has
      // no effect.
      if (m_minimumSize.isEmpty()) return std::nullopt;
      {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        info->ptMinTrackSize.x = physical(m_minimumSize.width());
        info->ptMinTrackSize.y = physical(m_minimumSize.height());
      }
      return 0;
    case WM_SIZE:
    case WM_SHOWWINDOW:
      reportStateLater();
      // The message is only observed; the host still has to handle it.
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace tarvio::host::win32
