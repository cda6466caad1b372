#pragma once

#include <string_view>

namespace tarvio::catalogue {

// Keeps cooking, contest and reality shows out of the family row of the home screen.
class HomeGenreRowFilter {
 public:
  static bool eligibleForFamilyRow(std::string_view name, std::string_view genre);
};

}  // namespace tarvio::catalogue
