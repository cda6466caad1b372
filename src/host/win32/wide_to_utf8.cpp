/*
 * Converts in two passes, the first measuring and the second writing into a string of exactly that
 * size.
 */
#include "host/win32/wide_to_utf8.h"

#include <cwchar>

#include <windows.h>

namespace tarvio::host::win32 {

std::string wideToUtf8(const wchar_t* wide) {
  if (wide == nullptr) {
    return {};
  }
  // With the terminator: the size counts it.
  const int size =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
  // L"é" measures 3, two bytes and the terminator, so length is 2; an empty string measures 1 and
  // returns below.
  const int length = size - 1;
  if (size == 0 || length <= 0) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(length), '\0');
  const int converted =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, static_cast<int>(std::wcslen(wide)),
                          utf8.data(), length, nullptr, nullptr);
  if (converted == 0) {
    return {};
  }
  return utf8;
}

}  // namespace tarvio::host::win32
