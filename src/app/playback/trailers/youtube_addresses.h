#pragma once

#include <string_view>

namespace tarvio::playback {

// YouTube's hosts and page addresses, in one place. Hosts are compared exactly (lower case, a
// trailing dot dropped): "youtube.com.evil.example" is not YouTube.
struct YoutubeAddresses {
  static constexpr std::string_view kMainHosts[] = {"youtube.com", "www.youtube.com",
                                                    "m.youtube.com"};
  static constexpr std::string_view kShortLinkHost = "youtu.be";
  static constexpr std::string_view kWatchUrl = "https://www.youtube.com/watch";
  static constexpr std::string_view kSearchUrl = "https://www.youtube.com/results";
};

}  // namespace tarvio::playback
