/*
 * Owns a top-level window, scales it to its monitor and keeps a child window filling its client
 * area. Messages reach the object through a pointer handed to CreateWindowExW and stored with the
 * window at WM_NCCREATE. Destruction can start from destroy() or from WM_DESTROY, and both clear
 * m_window before going on. A count of live objects, not of open windows, decides when the window
 * class is unregistered.
 */
#include "host/win32/win32_window.h"

#include "host/win32/title_bar_theme.h"
#include "host/win32/window_class_registry.h"
#include "host/window_placement.h"

namespace tarvio::host::win32 {

namespace {
int gActiveWindows = 0;

// Lets Windows scale the title bar and borders with the monitor's DPI, where it can.
void enableNonClientDpiScaling(HWND window) {
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (user32 == nullptr) {
    return;
  }
  using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
  // Looked up at run time, so the program still starts on a Windows without this function.
  const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable != nullptr) {
    enable(window);
  }
  FreeLibrary(user32);
}
}  // namespace

int activeWindowCount() { return gActiveWindows; }

Win32Window::Win32Window(DpiForMonitor dpiForMonitor) : m_dpiForMonitor(std::move(dpiForMonitor)) {
  ++gActiveWindows;
}

Win32Window::~Win32Window() {
  // Lowered first, so that destroy() sees 0 for the last object and unregisters the class.
  --gActiveWindows;
  // In the base destructor this runs the base hooks: the derived part is gone.
  destroy();
}

bool Win32Window::create(const std::wstring& title, POINT origin, SIZE size) {
  // A repeated create() replaces the earlier window. The class stays registered, since this object
  // is still counted.
  destroy();
  const wchar_t* windowClass = WindowClassRegistry::instance().windowClass();
  HMONITOR monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST);
  const unsigned dpi = m_dpiForMonitor ? m_dpiForMonitor(monitor) : kBaseDpi;
  const WindowPlacement placement = scaledPlacement(origin.x, origin.y, size.cx, size.cy, dpi);
  HWND window = CreateWindowExW(0, windowClass, title.c_str(), WS_OVERLAPPEDWINDOW, placement.x,
                                placement.y, placement.width, placement.height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), this);
  if (window == nullptr) {
    return false;
  }
  applyTitleBarTheme(window);
  // m_window is already set here: WM_NCCREATE arrived while CreateWindowExW was running.
  return createHook();
}

void Win32Window::destroy() {
  // With a live window the hook runs twice, because DestroyWindow sends WM_DESTROY and its handler
  // calls destroy() again. An override must bear repeated calls, also without a window.
  destroyHook();
  if (m_window != nullptr) {
    HWND window = m_window;
    // Cleared before DestroyWindow, so the nested destroy() finds no window to destroy.
    m_window = nullptr;
    DestroyWindow(window);
  }
  if (gActiveWindows == 0) {
    WindowClassRegistry::instance().unregisterWindowClass();
  }
}

void Win32Window::setChildContent(HWND content) {
  m_childContent = content;
  SetParent(content, m_window);
  const RECT frame = clientArea();
  MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
             TRUE);
  SetFocus(m_childContent);
}

void Win32Window::show() { ShowWindow(m_window, SW_SHOWNORMAL); }

RECT Win32Window::clientArea() const {
  RECT frame{};
  GetClientRect(m_window, &frame);
  return frame;
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    enableNonClientDpiScaling(window);
    self->m_window = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when no pointer is
  // stored yet.
  if (self != nullptr) {
    return self->handleMessage(window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // Windows is already destroying this handle, so destroy() must not pass it to DestroyWindow.
      m_window = nullptr;
      destroy();
      if (m_quitOnClose) {
        PostQuitMessage(0);
      }
      return 0;
    case WM_DPICHANGED: {
      // Windows proposes a rectangle fitted to the new DPI; taking it on changes the size, and
      // WM_SIZE then refits the child.
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE: {
      const RECT frame = clientArea();
      if (m_childContent != nullptr) {
        MoveWindow(m_childContent, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, TRUE);
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (m_childContent != nullptr) {
        SetFocus(m_childContent);
      }
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      applyTitleBarTheme(window);
      return 0;
    default:
      // The message's own window: after WM_DESTROY the stored handle is gone, yet WM_NCDESTROY
      // still needs its default handling.
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace tarvio::host::win32
