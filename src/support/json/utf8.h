#pragma once

#include <string_view>

namespace tarvio::support::json {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
bool isValidUtf8(std::string_view bytes);

}  // namespace tarvio::support::json
