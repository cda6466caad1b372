#pragma once

#include <string>

namespace tarvio::host::win32 {

// The UTF-8 form of a null-terminated UTF-16 string; "" for none and for invalid UTF-16 (a lone
// surrogate).
std::string wideToUtf8(const wchar_t* wide);

}  // namespace tarvio::host::win32
