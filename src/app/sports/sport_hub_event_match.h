#pragma once

#include <algorithm>
#include <vector>

#include "sports/sport_hub_channel_match.h"

namespace tarvio::sports {

// The channels recommended for one match, best first (at most six). Immutable.
struct SportHubEventMatch {
  static constexpr int kBadgeConfidence = 60;

  std::vector<SportHubChannelMatch> channels{};

  int topConfidence() const { return channels.empty() ? 0 : channels.front().confidence; }
  bool hasEpgConfirmed() const {
    return std::any_of(channels.begin(), channels.end(),
                       [](const auto& c) { return c.epgConfirmed; });
  }
  bool showBadge() const { return topConfidence() >= kBadgeConfidence || hasEpgConfirmed(); }
  bool operator==(const SportHubEventMatch&) const = default;
};

}  // namespace tarvio::sports
