/*
 * Reads live channels from JSON, writes them back under the same keys and makes copies with
 * another category name. One reader serves both the panel's answer and the text toJson writes, so
 * a key or value form changed in toJson must still suit fromJson.
 */
#include "data/records/live_stream.h"

#include "data/records/record_list.h"
#include "support/json/lenient.h"
#include "support/json/number_text.h"

namespace tarvio::data {

using namespace support::json;

// A channel without "stream_type" counts as "live".
LiveStream LiveStream::fromJson(const Value& v) {
  requireObject(v, "LiveStream");
  const Object o(v);
  return LiveStream{
      .num = asInt(o, "num"),
      .name = text(o, "name"),
      .streamType = text(o, "stream_type", "live"),
      .streamId = asInt(o, "stream_id"),
      .streamIcon = text(o, "stream_icon"),
      .epgChannelId = text(o, "epg_channel_id"),
      .added = asInt(o, "added"),
      .isAdult = asOneFlag(o, "is_adult"),
      .categoryId = textOf(o, "category_id"),
      .categoryIds = intList(o, "category_ids"),
      .customSid = optionalText(o, "custom_sid"),
      .tvArchive = asBool(o, "tv_archive"),
      .tvArchiveDuration = asInt(o, "tv_archive_duration"),
      .directSource = text(o, "direct_source"),
      .categoryName = optionalText(o, "category_name"),
  };
}

// Flags go out as 1 or 0, and the added time and archive days as text, so 7 days become "7".
// fromJson reads these numbers through asInt.
void LiveStream::toJson(Writer& w) const {
  w.beginObject()
      .field("num", num)
      .field("name", name)
      .field("stream_type", streamType)
      .field("stream_id", streamId)
      .field("stream_icon", streamIcon)
      .field("epg_channel_id", epgChannelId)
      .field("added", std::to_string(added))
      .field("is_adult", isAdult ? 1 : 0)
      .field("category_id", categoryId)
      .field("category_ids", categoryIds)
      .field("custom_sid", customSid)
      .field("tv_archive", tvArchive ? 1 : 0)
      .field("tv_archive_duration", std::to_string(tvArchiveDuration))
      .field("direct_source", directSource);
  // Leaving the key out lets a missing name read back as none, while an empty name is written and
  // stays distinct from it.
  if (categoryName) w.field("category_name", *categoryName);
  w.endObject();
}

// Uses a writer of its own; the other overload writes into the caller's, so a record can become
// part of a larger document.
std::string LiveStream::toJson() const {
  Writer w;
  toJson(w);
  return w.take();
}

// None keeps the present name, so this cannot clear it; an empty string replaces it.
LiveStream LiveStream::copyWith(std::optional<std::string> newCategoryName) const {
  LiveStream copy = *this;
  if (newCategoryName) copy.categoryName = std::move(newCategoryName);
  return copy;
}

// An icon made of blanks alone counts as missing. The trimming serves the test and does not change
// the field.
bool LiveStream::hasIcon() const { return !trimWhitespace(streamIcon).empty(); }

std::vector<LiveStream> liveStreamListFromJson(const Value& list) {
  return readRecordList<LiveStream>(list, "LiveStream", {"stream_id"});
}

}  // namespace tarvio::data
