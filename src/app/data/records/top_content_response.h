#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/top_content_item.h"
#include "support/json/value.h"

namespace tarvio::data {

// The operator's most-watched movies, series and channels of one service.
struct TopContentResponse {
  std::vector<TopContentItem> movies{};
  std::vector<TopContentItem> series{};
  std::vector<TopContentItem> channels{};
  std::optional<std::int64_t> generatedAt{};  // the panel's time stamp of the lists

  // A list key that holds no list gives an empty list; elements that are no objects and items
  // with a stream id of 0 or less are left out; order is kept. Throws JsonTypeError when
  // "generated_at" is present and neither an integer nor null, or an item's "name" is no text.
  static TopContentResponse fromJson(const support::json::Value& object);
  // The cache file's form: the three lists, then "generated_at" unless none.
  std::string toJson() const;

  bool isEmpty() const { return movies.empty() && series.empty() && channels.empty(); }

  bool operator==(const TopContentResponse&) const = default;
};

}  // namespace tarvio::data
