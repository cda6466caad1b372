#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::radio {

// A genre tag of the radio directory with its number of stations; the name is kept as sent.
struct RadioBrowserTag {
  std::string name{};
  std::int64_t stationcount = 0;

  static RadioBrowserTag fromJson(const support::json::Value& object);
  void toJson(support::json::Writer& writer) const;

  bool operator==(const RadioBrowserTag&) const = default;
};

// The tags of a list, in order, skipping unreadable elements and those without a name. A value
// that is not a list gives none.
std::vector<RadioBrowserTag> radioTagListFromJson(const support::json::Value& list);

}  // namespace tarvio::radio
