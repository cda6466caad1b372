/*
 * Reads the panel's series category list through the shared list reader, skipping elements without
 * a category_id.
 */
#include "data/records/series_category.h"

#include "data/records/record_list.h"

namespace tarvio::data {

// Compiles the template's members here for this kind, including ones not otherwise used.
template struct PanelCategory<SeriesCategoryKind>;

std::vector<SeriesCategory> seriesCategoryListFromJson(const support::json::Value& list) {
  return readRecordList<SeriesCategory>(list, SeriesCategoryKind::kName, {"category_id"});
}

}  // namespace tarvio::data
