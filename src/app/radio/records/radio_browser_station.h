#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::radio {

// One station of the radio directory. The reader is strict about texts (a text key holding
// another kind throws JsonTypeError) and lenient about numbers and flags.
struct RadioBrowserStation {
  std::string stationuuid{};
  std::string name{};  // trimmed
  std::string url{};
  std::string urlResolved{};
  std::string favicon{};  // logo address
  std::string tags{};     // comma-separated genre tags
  std::string country{};
  std::string countrycode{};  // upper case
  std::string language{};
  std::int64_t votes = 0;
  std::int64_t bitrate = 0;  // kbit/s, 0 when unknown
  std::string codec{};
  bool hls = false;
  bool hasExtendedInfo = false;

  static RadioBrowserStation fromJson(const support::json::Value& object);
  // The 14 keys in field order; fromJson reads it back to an equal record.
  void toJson(support::json::Writer& writer) const;
  std::string toJson() const;

  // The address to play: url_resolved trimmed, or url trimmed when that is empty.
  std::string playUrl() const;
  // The tags split at ",", trimmed, empty pieces dropped, at most the first six.
  std::vector<std::string> tagList() const;
  // The country's flag, or the globe when the code is not two letters A-Z.
  std::string flagEmoji() const;
  // A positive number standing for the station where a numeric id is needed; the same for the
  // same uuid.
  std::int64_t localStreamId() const;

  bool operator==(const RadioBrowserStation&) const = default;
};

// The stations of a list answer or cache payload, in order: elements that are not objects or
// cannot be read are skipped and logged; stations without a uuid or play address are dropped. A
// value that is not a list gives none.
std::vector<RadioBrowserStation> radioStationListFromJson(const support::json::Value& list);

}  // namespace tarvio::radio
