#pragma once

#include <optional>
#include <string>

namespace tarvio::sports {

// The counters of one run that matches live events to live channels.
struct SportHubIptvMatchAudit {
  int eventsAnalyzed = 0;
  int eventsMatched = 0;
  int eventsUnmatched = 0;
  int channelsLowScore = 0;
  int channelsDuplicateRemoved = 0;
  int channelsEpgUnconfirmed = 0;
  std::optional<std::string> defaultChannel{};  // the channel and event chosen first, if any
  std::optional<std::string> defaultEvent{};
};

}  // namespace tarvio::sports
