#pragma once

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tarvio::sports {

// A fixed list of tokens looked for as whole words (sportsTextHasToken) in many texts: the
// tokens are kept by their first character, so a text is read once, word start by word start.
class SportsTokenSet {
 public:
  SportsTokenSet(std::initializer_list<std::string_view> tokens);
  template <std::size_t N>
  explicit SportsTokenSet(const std::array<std::string_view, N>& tokens)
      : SportsTokenSet(tokens.begin(), tokens.end()) {}

  // Whether any token stands in `text` as whole words.
  bool anyIn(std::string_view text) const;

 private:
  SportsTokenSet(const std::string_view* begin, const std::string_view* end);

  std::array<std::vector<std::string_view>, 256> m_byFirst{};
  bool m_empty = false;  // an empty token, found in an empty text only
};

}  // namespace tarvio::sports
