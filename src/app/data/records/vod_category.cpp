/*
 * Instantiates the shared category record for movies and reads category lists through the common
 * list reader.
 */
#include "data/records/vod_category.h"

#include "data/records/record_list.h"

namespace tarvio::data {

template struct PanelCategory<VodCategoryKind>;

std::vector<VodCategory> vodCategoryListFromJson(const support::json::Value& list) {
  return readRecordList<VodCategory>(list, VodCategoryKind::kName, {"category_id"});
}

}  // namespace tarvio::data
