#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/json/value.h"

namespace tarvio::data {

// A category of live channels. The counts come from the live cache and the virtual flag from
// the repository's own categories ("__favorites__", "__recent__", "__all_channels__"); none of
// them is read from the panel.
struct LiveCategory {
  std::string categoryId{};
  std::string categoryName{};
  std::int64_t parentId = 0;
  std::optional<std::string> categoryImage{};
  std::int64_t channelCount = 0;
  std::int64_t catchupCount = 0;  // channels with an archive
  bool isVirtual = false;

  static LiveCategory fromJson(const support::json::Value& object);
  // categoryId, parentId and isVirtual are always kept.
  LiveCategory copyWith(std::optional<std::string> categoryName = {},
                        std::optional<std::string> categoryImage = {},
                        std::optional<std::int64_t> channelCount = {},
                        std::optional<std::int64_t> catchupCount = {}) const;

  bool operator==(const LiveCategory&) const = default;
};

std::vector<LiveCategory> liveCategoryListFromJson(const support::json::Value& list);

}  // namespace tarvio::data
