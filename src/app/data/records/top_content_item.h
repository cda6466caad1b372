#pragma once

#include <cstdint>
#include <string>

#include "support/json/value.h"
#include "support/json/writer.h"

namespace tarvio::data {

// One entry of the operator's most-watched lists.
struct TopContentItem {
  std::int64_t streamId = 0;  // stream id of a movie or channel, series id of a series
  std::string name{};
  std::int64_t type = 0;   // the panel's type code
  std::int64_t count = 0;  // the panel's count

  // Numbers read leniently, reals truncated. Throws JsonTypeError when "name" is present and no
  // text.
  static TopContentItem fromJson(const support::json::Value& object);
  // {"stream_id", "name", "type", "count"} in that order.
  void toJson(support::json::Writer& writer) const;

  bool operator==(const TopContentItem&) const = default;
};

}  // namespace tarvio::data
