#pragma once

#include <optional>
#include <string>

namespace tarvio::home {

// What the continue card asks the parental gate before it starts playback.
struct HomeHeroAdultAccess {
  std::string key;  // "home_hero_vod:<id>" or "home_hero_series_ep:<episode id>"
  bool isAdult = false;
  std::optional<std::string> categoryName{};

  bool operator==(const HomeHeroAdultAccess&) const = default;
};

// The parental log's label prefixes: the continue card's own, or a home lane's.
struct HomeHeroGateLabels {
  std::string movie = "home_hero_vod:";
  std::string episode = "home_hero_series_ep:";
};

}  // namespace tarvio::home
