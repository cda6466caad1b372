#pragma once

#include <optional>
#include <string_view>

namespace tarvio::catalogue {

// Tells dedicated foreign-language copies of a title (a "(DE)" tag, a " - ita" suffix, a German
// category) from Romanian and neutral ones, for the home genre rows.
class GenreLocaleFilter {
 public:
  // A name with a Romanian marker is never foreign; else a foreign tag or suffix in the name,
  // or a foreign word in a category without a Romanian marker, makes it foreign.
  static bool isForeignDedicatedVersion(std::string_view name,
                                        std::optional<std::string_view> categoryName);
  // 0 for a Romanian-marked name, 1 for a neutral one, 2 for a foreign copy; lower sorts first.
  static int localeSortScore(std::string_view name, std::optional<std::string_view> categoryName);
};

}  // namespace tarvio::catalogue
