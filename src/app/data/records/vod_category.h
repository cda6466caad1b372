#pragma once

#include <vector>

#include "data/records/panel_category.h"

namespace tarvio::data {

struct VodCategoryKind {
  static constexpr const char* kName = "VodCategory";
};

// A movie category (get_vod_categories). The repository's virtual ones are "__vod_all__",
// "__vod_recently_added__", "__vod_favorites__" and "__vod_continue__".
using VodCategory = PanelCategory<VodCategoryKind>;

std::vector<VodCategory> vodCategoryListFromJson(const support::json::Value& list);

}  // namespace tarvio::data
