#pragma once

#include <string>
#include <vector>

#include "sports/sports_standing_row.h"

namespace tarvio::sports {

// One item of the World Cup's group tables: a group's header, or a row with its position among
// all rows in display order.
struct SportsWorldCupFlatRow {
  bool isHeader = false;
  std::string groupLabel{};
  SportsStandingRow row{};
  int rowIndex = -1;
  bool operator==(const SportsWorldCupFlatRow&) const = default;
};

// The World Cup's rows as group tables.
class SportsWorldCupStandings {
 public:
  static constexpr const char* kGeneralGroup = "General";
  // Groups by trimmed name, ordered by code units, then the rows without a group (blank or
  // absent) under "General"; each a header, then its rows by rank, numbered across all groups
  // from 0.
  static std::vector<SportsWorldCupFlatRow> flatten(const std::vector<SportsStandingRow>& rows);
  // At least one row names a group.
  static bool hasGroups(const std::vector<SportsStandingRow>& rows);
};

}  // namespace tarvio::sports
