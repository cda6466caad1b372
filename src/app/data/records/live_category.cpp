/*
 * Builds category records from panel JSON, singly or as a list, and makes changed copies of them.
 * fromJson leaves the counts and the virtual flag at their defaults; copyWith can fill in the
 * counts afterwards.
 */
#include "data/records/live_category.h"

#include "data/records/record_list.h"
#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

LiveCategory LiveCategory::fromJson(const Value& v) {
  requireObject(v, "LiveCategory");
  const Object o(v);
  return LiveCategory{
      .categoryId = textOf(o, "category_id"),
      .categoryName = text(o, "category_name"),
      .parentId = asInt(o, "parent_id"),
      .categoryImage = nullableString(o, "category_image"),
  };
}

// An argument of none keeps the old value, so an image can be replaced but not reset to none. An
// empty string or a count of 0 is a value and does replace the old one.
LiveCategory LiveCategory::copyWith(std::optional<std::string> newName,
                                    std::optional<std::string> newImage,
                                    std::optional<std::int64_t> newChannelCount,
                                    std::optional<std::int64_t> newCatchupCount) const {
  LiveCategory copy = *this;
  if (newName) copy.categoryName = std::move(*newName);
  if (newImage) copy.categoryImage = std::move(newImage);
  if (newChannelCount) copy.channelCount = *newChannelCount;
  if (newCatchupCount) copy.catchupCount = *newCatchupCount;
  return copy;
}

std::vector<LiveCategory> liveCategoryListFromJson(const Value& list) {
  return readRecordList<LiveCategory>(list, "LiveCategory", {"category_id"});
}

}  // namespace tarvio::data
