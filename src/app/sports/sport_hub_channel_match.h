#pragma once

#include <string>

#include "data/records/live_stream.h"
#include "sports/preferred_romanian_sports_channels.h"
#include "support/text/text_functions.h"

namespace tarvio::sports {

// One live channel recommended for a match. Immutable.
struct SportHubChannelMatch {
  data::LiveStream stream{};
  std::string displayName{};  // normalizeSportsChannelName of the channel's name
  int confidence = 0;         // 0..100
  bool epgConfirmed = false;  // the programme on air names the match
  std::string epgNow{};       // the programme on air, or empty
  std::string epgNext{};
  std::string qualityLabel{};  // the quality tier's label; empty for an unknown tier
  SportChannelPriorityTier tier = SportChannelPriorityTier::unknown;

  bool hasNextEpg() const { return !support::text::trimmed(epgNext).empty(); }
  bool hasQualityLabel() const { return !qualityLabel.empty() && qualityLabel != "—"; }
  bool operator==(const SportHubChannelMatch&) const = default;
};

}  // namespace tarvio::sports
