#pragma once

#include <string>
#include <string_view>

namespace tarvio::radio {

// Each word with its first character upper-cased and the rest lower-cased, joined by one blank.
std::string radioGenreTitleCase(std::string_view text);
// The name of the standard icon that stands for a genre ("audiotrack" for any other).
std::string radioGenreIcon(std::string_view text);

}  // namespace tarvio::radio
