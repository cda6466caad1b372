#include "data/records/top_content_item.h"

#include <cmath>
#include <limits>

#include "support/json/lenient.h"

namespace tarvio::data {

using namespace support::json;

namespace {

// An integer stays, another number is truncated, anything else is parsed from its text.
std::int64_t truncatingInt(const Value& v) {
  if (!v.isReal()) return asInt(v);
  const double d = std::trunc(*v.real());
  constexpr double kLimit = 9.2e18;  // inside the int64 range
  if (!std::isfinite(d) || d > kLimit || d < -kLimit) return 0;
  return static_cast<std::int64_t>(d);
}

}  // namespace

TopContentItem TopContentItem::fromJson(const Value& o) {
  requireObject(o, "TopContentItem");
  return TopContentItem{
      .streamId = truncatingInt(o["stream_id"]),
      .name = text(o, "name"),
      .type = truncatingInt(o["type"]),
      .count = truncatingInt(o["count"]),
  };
}

void TopContentItem::toJson(Writer& w) const {
  w.beginObject()
      .field("stream_id", streamId)
      .field("name", name)
      .field("type", type)
      .field("count", count)
      .endObject();
}

}  // namespace tarvio::data
