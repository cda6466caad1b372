/*
 * Converts directory stations to and from JSON and derives the play address, tags, flag and
 * numeric id from the stored fields. The derived values are worked out at each call, so changing a
 * field leaves nothing stale. Reading a list parses its elements first and then uses playUrl to
 * drop those that could not be played.
 */
#include "radio/records/radio_browser_station.h"

#include <algorithm>

#include "data/records/record_list.h"
#include "radio/records/radio_record_fields.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::radio {

using namespace support::json;

RadioBrowserStation RadioBrowserStation::fromJson(const Value& v) {
  requireObject(v, "RadioBrowserStation");
  const Object o(v);
  RadioBrowserStation s;
  s.stationuuid = text(o, "stationuuid");
  s.name = support::text::trimmed(text(o, "name"));
  s.url = text(o, "url");
  s.urlResolved = text(o, "url_resolved");
  s.favicon = text(o, "favicon");
  s.tags = text(o, "tags");
  s.country = text(o, "country");
  s.countrycode = upperCased(text(o, "countrycode"));
  s.language = text(o, "language");
  s.votes = asInt(o, "votes");
  s.bitrate = asInt(o, "bitrate");
  s.codec = text(o, "codec");
  const Value hls = o["hls"];
  // A JSON true is taken directly; other values are left to asOneFlag. The boolean form must stay
  // readable, because toJson writes a bool.
  s.hls = hls.boolean().value_or(false) || asOneFlag(hls);
  s.hasExtendedInfo = radioTruth(o["has_extended_info"]);
  return s;
}

void RadioBrowserStation::toJson(Writer& w) const {
  w.beginObject()
      .field("stationuuid", stationuuid)
      .field("name", name)
      .field("url", url)
      .field("url_resolved", urlResolved)
      .field("favicon", favicon)
      .field("tags", tags)
      .field("country", country)
      .field("countrycode", countrycode)
      .field("language", language)
      .field("votes", votes)
      .field("bitrate", bitrate)
      .field("codec", codec)
      .field("hls", hls)
      .field("has_extended_info", hasExtendedInfo)
      .endObject();
}

std::string RadioBrowserStation::toJson() const {
  Writer w;
  toJson(w);
  return w.take();
}

std::string RadioBrowserStation::playUrl() const {
  // Trimmed before the test, so a url_resolved made only of blanks also falls back to url.
  std::string resolved = support::text::trimmed(urlResolved);
  if (!resolved.empty()) return resolved;
  return support::text::trimmed(url);
}

std::vector<std::string> RadioBrowserStation::tagList() const {
  constexpr std::size_t kMaxTags = 6;
  std::vector<std::string> list;
  std::size_t start = 0;
  while (start <= tags.size() && list.size() < kMaxTags) {
    // With no comma left the end of the text is used, which puts start past the end and stops the
    // loop. For "rock, ,pop" start goes 0, 5, 7, 11: the blank piece is dropped and "rock" and
    // "pop" remain.
    const std::size_t comma = std::min(tags.find(',', start), tags.size());
    std::string piece = support::text::trimmed(std::string_view(tags).substr(start, comma - start));
    if (!piece.empty()) list.push_back(std::move(piece));
    start = comma + 1;
  }
  return list;
}

// Upper-cased again, since a record not built by fromJson may hold a lower-case code.
std::string RadioBrowserStation::flagEmoji() const { return flagEmojiOf(upperCased(countrycode)); }

std::int64_t RadioBrowserStation::localStreamId() const {
  // FNV-1a over the uuid's bytes, kept to 31 bits so it fits every numeric id field.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : stationuuid) {
    // The cast keeps bytes from 0x80 up from being sign-extended, which would make the id depend
    // on whether char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  // The mask gives 0 to 2147483647 and 0 becomes 1, so the id is always positive. Two uuids can
  // share an id, so stationuuid remains the real key.
  const auto id = static_cast<std::int64_t>(hash & 0x7fffffffULL);
  return id == 0 ? 1 : id;
}

std::vector<RadioBrowserStation> radioStationListFromJson(const Value& list) {
  if (!list.isArray()) return {};
  auto stations =
      data::readRecordList<RadioBrowserStation>(list, "RadioBrowserStation", {"stationuuid"});
  std::erase_if(stations, [](const RadioBrowserStation& s) {
    return s.stationuuid.empty() || s.playUrl().empty();
  });
  return stations;
}

}  // namespace tarvio::radio
