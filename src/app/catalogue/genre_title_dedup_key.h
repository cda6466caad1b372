#pragma once

#include <string>
#include <string_view>

namespace tarvio::catalogue {

// The key under which two copies of one title count as the same title in a home genre row:
// lower case without language tags, bracketed tags, a parenthesised year or a language suffix,
// with everything but a-z and 0-9 turned into single blanks. Empty for a blank name.
std::string genreTitleDedupKey(std::string_view name);

}  // namespace tarvio::catalogue
