#pragma once

#include <functional>
#include <string>

#include <windows.h>

namespace tarvio::host::win32 {

// The live Win32Window objects of the process.
int activeWindowCount();

// A top-level window of the host's class: created hidden, placed by the DPI of the monitor
// nearest its origin, its child content kept filling the client area.
class Win32Window {
 public:
  using DpiForMonitor = std::function<unsigned(HMONITOR)>;

  explicit Win32Window(DpiForMonitor dpiForMonitor);
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Origin and size in logical pixels. True when the window exists and createHook succeeded.
  bool create(const std::wstring& title, POINT origin, SIZE size);
  // Runs destroyHook, destroys the window and, with no window object left, the class.
  void destroy();
  void setChildContent(HWND content);
  void show();
  void setQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }
  RECT clientArea() const;
  HWND handle() const { return m_window; }
  HWND childContent() const { return m_childContent; }

  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 protected:
  virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  virtual bool createHook() { return true; }
  virtual void destroyHook() {}

 private:
  bool m_quitOnClose = false;
  HWND m_window = nullptr;
  HWND m_childContent = nullptr;
  DpiForMonitor m_dpiForMonitor;
};

}  // namespace tarvio::host::win32
