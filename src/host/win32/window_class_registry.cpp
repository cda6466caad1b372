/*
 * Registers the host's window class on the first request for its name and hands out that name from
 * then on. The flag is shared by the whole process through one instance, and unregistering clears
 * it, so a later request registers the class again.
 */
#include "host/win32/window_class_registry.h"

#include <windows.h>

#include "host/win32/win32_window.h"

namespace tarvio::host::win32 {

WindowClassRegistry& WindowClassRegistry::instance() {
  static WindowClassRegistry registry;
  return registry;
}

const wchar_t* WindowClassRegistry::windowClass() {
  if (!m_registered) {
    WNDCLASSW windowClass{};
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kAppIconId));
    // No background brush: Windows does not erase the client area, so its content must paint all
    // of it.
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpfnWndProc = Win32Window::windowProcedure;
    RegisterClassW(&windowClass);
    m_registered = true;
  }
  return kWindowClassName;
}

void WindowClassRegistry::unregisterWindowClass() {
  // Windows refuses to drop a class while a window of it still exists, so the last one must be
  // destroyed first.
  UnregisterClassW(kWindowClassName, nullptr);
  m_registered = false;
}

}  // namespace tarvio::host::win32
