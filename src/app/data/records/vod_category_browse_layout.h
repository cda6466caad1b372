#pragma once

#include <string_view>

namespace tarvio::data {

// Layout of a movie category's list, stored by member name.
enum class VodCategoryBrowseLayout { grid, list };

inline constexpr VodCategoryBrowseLayout kVodCategoryBrowseLayouts[] = {
    VodCategoryBrowseLayout::grid, VodCategoryBrowseLayout::list};

std::string_view vodCategoryBrowseLayoutName(VodCategoryBrowseLayout layout);
// "list" reads as list; anything else, empty included, as grid.
VodCategoryBrowseLayout vodCategoryBrowseLayoutFromName(std::string_view name);

}  // namespace tarvio::data
