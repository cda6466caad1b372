#pragma once

namespace tarvio::host::win32 {

inline constexpr wchar_t kWindowClassName[] = L"APP_HOST_WIN32_WINDOW";
inline constexpr int kAppIconId = 101;

// Whether the host's window class is registered, process-wide. UI thread only.
class WindowClassRegistry {
 public:
  static WindowClassRegistry& instance();

  // Registers the class the first time it is asked for; gives its name.
  const wchar_t* windowClass();
  void unregisterWindowClass();
  bool isRegistered() const { return m_registered; }

 private:
  WindowClassRegistry() = default;

  bool m_registered = false;
};

}  // namespace tarvio::host::win32
