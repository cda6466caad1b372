#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvio::catalogue {

// The fixed names and icons of the live categories of the operator's own panel, by category id
// (as text). They name that panel's ids only; callers apply them there alone.

// The display name of a category id, or none.
std::optional<std::string> liveCategoryDisplayNameOverrideFor(std::string_view categoryId);
// The icon word of a category id ("uk", "deutsch", "romania" for the Romania icon), or none.
std::optional<std::string> liveCategoryIconWordOverrideFor(std::string_view categoryId);
// Every id of the name table, or of the icon table; for checks.
std::vector<std::string> liveCategoryOverrideIds(bool icons);

}  // namespace tarvio::catalogue
