#pragma once

#include <optional>

#include "frame/home/home_hero_continue_model.h"

namespace tarvio::frame {

// The cinematic home's two picks, side by side.
struct HomeLastActivityCosmicModel {
  std::optional<HomeHeroContinueModel> seriesHero{};
  std::optional<HomeHeroContinueModel> movieHero{};

  bool hasHero() const { return seriesHero.has_value() || movieHero.has_value(); }

  bool operator==(const HomeLastActivityCosmicModel&) const = default;
};

}  // namespace tarvio::frame
