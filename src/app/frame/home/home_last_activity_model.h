/*
 * Pairs a hero card with the activity kind that goes with it; of() derives the kind from the hero,
 * so callers need not keep the two in step.
 */
#pragma once

#include <utility>

#include "frame/home/home_hero_continue_model.h"
#include "frame/home/home_last_activity_kind.h"

namespace tarvio::frame {

// The classic home's one pick.
struct HomeLastActivityModel {
  HomeLastActivityKind kind = HomeLastActivityKind::continueMovie;
  HomeHeroContinueModel hero{};

  static HomeLastActivityModel of(HomeHeroContinueModel hero) {
    // Worked out before the hero is moved into the result.
    const auto kind = hero.kind == HomeHeroKind::series ? HomeLastActivityKind::continueSeries
                                                        : HomeLastActivityKind::continueMovie;
    return {kind, std::move(hero)};
  }

  bool operator==(const HomeLastActivityModel&) const = default;
};

}  // namespace tarvio::frame
