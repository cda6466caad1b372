#pragma once

#include <string>

namespace tarvio::catalogue {

// What a TV show search gives: the summary as plain text (markup removed) and the show's genres
// joined by ", " (empty when none).
struct TvmazeShowDetails {
  std::string summary{};
  std::string genres{};

  bool operator==(const TvmazeShowDetails&) const = default;
};

}  // namespace tarvio::catalogue
