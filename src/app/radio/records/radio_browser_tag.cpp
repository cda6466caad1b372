/*
 * Converts directory tags between JSON and records: the list reader hands the elements to the
 * shared record reader, then drops the tags without a name.
 */
#include "radio/records/radio_browser_tag.h"

#include <algorithm>

#include "data/records/record_list.h"
#include "support/json/lenient.h"

namespace tarvio::radio {

using namespace support::json;

RadioBrowserTag RadioBrowserTag::fromJson(const Value& v) {
  requireObject(v, "RadioBrowserTag");
  const Object o(v);
  return RadioBrowserTag{.name = text(o, "name"), .stationcount = asInt(o, "stationcount")};
}

void RadioBrowserTag::toJson(Writer& w) const {
  w.beginObject().field("name", name).field("stationcount", stationcount).endObject();
}

std::vector<RadioBrowserTag> radioTagListFromJson(const Value& list) {
  if (!list.isArray()) return {};
  auto tags = data::readRecordList<RadioBrowserTag>(list, "RadioBrowserTag", {"name"});
  // A record can be read and still hold an empty name, hence this second pass.
  std::erase_if(tags, [](const RadioBrowserTag& t) { return t.name.empty(); });
  return tags;
}

}  // namespace tarvio::radio
