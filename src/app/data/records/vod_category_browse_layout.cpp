/*
 * Converts the layout to its stored name and back; grid is the fallback both ways, so just "list"
 * is compared.
 */
#include "data/records/vod_category_browse_layout.h"

namespace tarvio::data {

std::string_view vodCategoryBrowseLayoutName(VodCategoryBrowseLayout layout) {
  return layout == VodCategoryBrowseLayout::list ? "list" : "grid";
}

VodCategoryBrowseLayout vodCategoryBrowseLayoutFromName(std::string_view name) {
  return name == "list" ? VodCategoryBrowseLayout::list : VodCategoryBrowseLayout::grid;
}

}  // namespace tarvio::data
