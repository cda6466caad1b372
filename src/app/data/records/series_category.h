#pragma once

#include <vector>

#include "data/records/panel_category.h"

namespace tarvio::data {

struct SeriesCategoryKind {
  static constexpr const char* kName = "SeriesCategory";
};

// A series category (get_series_categories), shaped like VodCategory. The repository's virtual
// ones are "__series_all__", "__series_recently_added__", "__series_favorites__" and
// "__series_continue__".
using SeriesCategory = PanelCategory<SeriesCategoryKind>;

std::vector<SeriesCategory> seriesCategoryListFromJson(const support::json::Value& list);

}  // namespace tarvio::data
