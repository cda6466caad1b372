#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::radio {

// A country of the radio directory with its number of stations.
struct RadioBrowserCountry {
  std::string name{};
  std::string iso31661{};  // two-letter code, upper case
  std::int64_t stationcount = 0;

  static RadioBrowserCountry fromJson(const support::json::Value& object);
  void toJson(support::json::Writer& writer) const;
  std::string flagEmoji() const;

  bool operator==(const RadioBrowserCountry&) const = default;
};

// The countries of a list, in order, skipping unreadable elements and those without a code. A
// value that is not a list gives none.
std::vector<RadioBrowserCountry> radioCountryListFromJson(const support::json::Value& list);

}  // namespace tarvio::radio
