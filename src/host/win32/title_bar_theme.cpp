/*
 * Matches a window's title bar to the user's app theme: it reads the theme value from the registry
 * and passes the inverse to a replaceable setter. The setter is one global without a lock, shared
 * by all windows.
 */
#include "host/win32/title_bar_theme.h"

#include <dwmapi.h>

namespace tarvio::host::win32 {

namespace {
HRESULT dwmSetWindowAttribute(HWND window, DWORD attribute, const void* value, DWORD size) {
  return DwmSetWindowAttribute(window, attribute, value, size);
}

SetWindowAttribute gSetter = dwmSetWindowAttribute;

constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
}  // namespace

void setWindowAttributeSetter(SetWindowAttribute setter) {
  gSetter = setter != nullptr ? setter : dwmSetWindowAttribute;
}

void applyTitleBarTheme(HWND window) {
  DWORD light = 0;
  DWORD size = sizeof(light);
  const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue,
                                      RRF_RT_REG_DWORD, nullptr, &light, &size);
  if (status != ERROR_SUCCESS) {
    return;
  }
  // The registry value says light and the attribute says dark, so 0 becomes TRUE and 1 becomes
  // FALSE.
  const BOOL dark = light == 0 ? TRUE : FALSE;
  gSetter(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

}  // namespace tarvio::host::win32
