#pragma once

#include <span>
#include <string_view>

#include "data/records/live_stream.h"

namespace tarvio::sports {

// How preferred a broadcaster is for a Romanian viewer. The channel sort ranks unknown before
// international, unlike this order (sportChannelTierRank).
enum class SportChannelPriorityTier { romanianMax, romanianMedium, international, unknown };

// romanianMax 0, romanianMedium 1, unknown 2, international 3.
int sportChannelTierRank(SportChannelPriorityTier tier);

class PreferredRomanianSportsChannels {
 public:
  static SportChannelPriorityTier tierFor(const data::LiveStream& stream);
  // The tier of a channel key (normalizeSportsChannelKey of its name).
  static SportChannelPriorityTier tierForKey(std::string_view key);
  // Whether any of `tokens` is a token of `key`.
  static bool _matchesAny(std::string_view key, std::span<const std::string_view> tokens);
};

}  // namespace tarvio::sports
