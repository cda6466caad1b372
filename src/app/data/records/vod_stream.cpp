/*
 * Reads movies from the panel's list, writes them back as JSON under the same keys, and derives
 * the texts shown for rating and year. A key or fallback changed in fromJson must be changed in
 * toJson or the struct too, or a stored record no longer reads back equal.
 */
#include "data/records/vod_stream.h"

#include "data/records/record_list.h"
#include "data/records/year_label.h"
#include "support/json/lenient.h"
#include "support/json/number_text.h"

namespace tarvio::data {

using namespace support::json;

VodStream VodStream::fromJson(const Value& v) {
  requireObject(v, "VodStream");
  const Object o(v);
  return VodStream{
      .num = asInt(o, "num"),
      .name = text(o, "name"),
      .streamType = text(o, "stream_type", "movie"),
      .streamId = asInt(o, "stream_id"),
      .streamIcon = text(o, "stream_icon"),
      .rating = textOf(o, "rating"),
      .rating5based = asDouble(o, "rating_5based"),
      .tmdb = textOf(o, "tmdb"),
      .trailer = text(o, "trailer"),
      .added = asInt(o, "added"),
      .isAdult = asOneFlag(o, "is_adult"),
      .categoryId = textOf(o, "category_id"),
      .categoryIds = intList(o, "category_ids"),
      .containerExtension = text(o, "container_extension", "mkv"),
      .customSid = optionalText(o, "custom_sid"),
      .directSource = text(o, "direct_source"),
  };
}

void VodStream::toJson(Writer& w) const {
  // `added` goes out as text and the adult flag as 1 or 0, so reading back relies on asInt taking
  // digits in a string and on asOneFlag taking the number 1.
  w.beginObject()
      .field("num", num)
      .field("name", name)
      .field("stream_type", streamType)
      .field("stream_id", streamId)
      .field("stream_icon", streamIcon)
      .field("rating", rating)
      .field("rating_5based", rating5based)
      .field("tmdb", tmdb)
      .field("trailer", trailer)
      .field("added", std::to_string(added))
      .field("is_adult", isAdult ? 1 : 0)
      .field("category_id", categoryId)
      .field("category_ids", categoryIds)
      .field("container_extension", containerExtension)
      .field("custom_sid", customSid)
      .field("direct_source", directSource);
  // Written only when set; fromJson ignores this key, so the name must be given again after
  // reading.
  if (categoryName) w.field("category_name", *categoryName);
  w.endObject();
}

std::string VodStream::toJson() const {
  Writer w;
  toJson(w);
  return w.take();
}

VodStream VodStream::copyWith(std::optional<std::string> newCategoryName) const {
  VodStream copy = *this;
  // Not giving a name keeps the old one, so a name cannot be cleared here.
  if (newCategoryName) copy.categoryName = std::move(newCategoryName);
  return copy;
}

// An icon of nothing but white space counts as no poster.
bool VodStream::hasPoster() const { return !trimWhitespace(streamIcon).empty(); }

std::string VodStream::ratingLabel() const {
  if (!rating.empty()) return rating;
  // With an empty rating, a rating5based of 4 gives "4.0", while 0 gives no label.
  if (rating5based > 0) return formatFixed(rating5based, 1);
  return {};
}

std::string VodStream::displayYearLabel() const { return yearInTitle(name); }

std::vector<VodStream> vodStreamListFromJson(const Value& list) {
  return readRecordList<VodStream>(list, "VodStream", {"stream_id"});
}

}  // namespace tarvio::data
