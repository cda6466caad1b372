#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvio::data {

// The one keyword test that decides whether a channel, movie, series or category is adult
// content. Stateless; texts are UTF-8.
class AdultContentDetector {
 public:
  // Lower-cased (full Unicode), zero-width characters removed, Romanian letters folded; nothing
  // trimmed, other accents and blanks kept.
  static std::string normalizeText(std::string_view text);
  static bool isAdultText(std::string_view text);
  // Restricted when the flag is true, the category name reads adult, or a non-blank title does.
  static bool isRestricted(const std::optional<std::string>& categoryName,
                           std::optional<bool> isAdult,
                           const std::optional<std::string>& title = std::nullopt);
};

}  // namespace tarvio::data
