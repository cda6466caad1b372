/*
 * Finds whole-word tokens by trying, at each word start, only those that share its first
 * character. The set keeps views, not copies, so the tokens' characters must outlive it.
 */
#include "sports/sports_token_set.h"

namespace tarvio::sports {

SportsTokenSet::SportsTokenSet(std::initializer_list<std::string_view> tokens)
    : SportsTokenSet(tokens.begin(), tokens.end()) {}

SportsTokenSet::SportsTokenSet(const std::string_view* begin, const std::string_view* end) {
  for (auto it = begin; it != end; ++it) {
    if (it->empty()) {
      m_empty = true;
      continue;
    }
    m_byFirst[static_cast<unsigned char>(it->front())].push_back(*it);
  }
}

bool SportsTokenSet::anyIn(std::string_view text) const {
  if (m_empty && text.empty()) return true;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at > 0 && text[at - 1] != ' ') continue;  // not a word start
    for (const auto token : m_byFirst[static_cast<unsigned char>(text[at])]) {
      const std::size_t end = at + token.size();
      if (end > text.size() || text.compare(at, token.size(), token) != 0) continue;
      // The token must also end at a blank or at the end of the text: "cup" is found in "world
      // cup" but not in "cups".
      if (end == text.size() || text[end] == ' ') return true;
    }
  }
  return false;
}

}  // namespace tarvio::sports
