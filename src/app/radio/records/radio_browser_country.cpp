/*
 * Converts a directory country to and from JSON and reads whole lists of them. The code is
 * upper-cased on reading, and flagEmoji uses it as stored, so a record filled by hand needs an
 * upper-case code too.
 */
#include "radio/records/radio_browser_country.h"

#include <algorithm>

#include "data/records/record_list.h"
#include "radio/records/radio_record_fields.h"
#include "support/json/lenient.h"

namespace tarvio::radio {

using namespace support::json;

RadioBrowserCountry RadioBrowserCountry::fromJson(const Value& v) {
  requireObject(v, "RadioBrowserCountry");
  const Object o(v);
  return RadioBrowserCountry{.name = text(o, "name"),
                             .iso31661 = upperCased(text(o, "iso_3166_1")),
                             .stationcount = asInt(o, "stationcount")};
}

void RadioBrowserCountry::toJson(Writer& w) const {
  w.beginObject()
      .field("name", name)
      .field("iso_3166_1", iso31661)
      .field("stationcount", stationcount)
      .endObject();
}

std::string RadioBrowserCountry::flagEmoji() const { return flagEmojiOf(iso31661); }

std::vector<RadioBrowserCountry> radioCountryListFromJson(const Value& list) {
  if (!list.isArray()) return {};
  auto countries =
      data::readRecordList<RadioBrowserCountry>(list, "RadioBrowserCountry", {"iso_3166_1"});
  // An element can be readable and still carry an empty code, so a second pass drops those.
  std::erase_if(countries, [](const RadioBrowserCountry& c) { return c.iso31661.empty(); });
  return countries;
}

}  // namespace tarvio::radio
