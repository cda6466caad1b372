#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/config/operator_settings.h"

namespace tarvio::data {

// The address lists of the operator's panel JSON API, in the order the clients try them.
// Without configured hosts every list is empty and the clients that use them stay idle.
class PanelApiConfig {
 public:
  static constexpr std::string_view kTopContentPath = "/api/v1/top_content.php";
  static constexpr std::string_view kTmdbTrailerKeysPath = "/api/v1/tmdb_trailer_keys.php";
  static constexpr std::string_view kStreamUpstreamPath = "/api/v1/stream_upstream.php";

  explicit PanelApiConfig(OperatorSettings settings = OperatorSettings::current());

  // Each panel host (trailing "/" removed) followed by the path (given a leading "/" when it
  // lacks one), then the extra host the same way; an address already listed is skipped. No other
  // normalisation.
  std::vector<std::string> apiUrls(std::string_view path) const;
  std::vector<std::string> topContentUrls() const;
  // The trailer-key host first (when set, even when it repeats a later address), then every
  // panel API address that does not contain the excluded-host mark. An empty mark excludes
  // nothing.
  std::vector<std::string> tmdbTrailerKeysUrls() const;

 private:
  OperatorSettings m_settings;
};

}  // namespace tarvio::data
