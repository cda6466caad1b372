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
  // Referer (with the slash) and Origin (without) of trailer stream requests.
  static constexpr std::string_view kSiteRoot = "https://www.youtube.com/";
  static constexpr std::string_view kSiteOrigin = "https://www.youtube.com";
  // The browser trailer streams and Piped are asked as.
  static constexpr const char* kBrowserUserAgent =
      "Mozilla/5.0 (Linux; Android 10) AppleWebKit/537.36 Chrome/120.0.0.0 Mobile Safari/537.36";
};

}  // namespace tarvio::playback
