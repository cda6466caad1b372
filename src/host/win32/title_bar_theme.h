#pragma once

#include <windows.h>

namespace tarvio::host::win32 {

// The call that sets a window attribute; DwmSetWindowAttribute unless a test replaced it.
using SetWindowAttribute = HRESULT (*)(HWND window, DWORD attribute, const void* value, DWORD size);

inline constexpr DWORD kUseImmersiveDarkMode = 20;

// Replaces the attribute setter; none puts DwmSetWindowAttribute back.
void setWindowAttributeSetter(SetWindowAttribute setter);

// A dark title bar exactly when "AppsUseLightTheme" is the DWORD 0; without a DWORD value the
// title bar is left as it is.
void applyTitleBarTheme(HWND window);

}  // namespace tarvio::host::win32
