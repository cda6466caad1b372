/*
 * Builds the two heroes, a series and a movie, that the card tests share and adjust field by field
 * before handing them over.
 */
#pragma once

#include "frame/home/home_hero_continue_model.h"

namespace tarvio::home::test {

inline frame::HomeHeroContinueModel seriesHero() {
  frame::HomeHeroContinueModel hero;
  hero.kind = frame::HomeHeroKind::series;
  // The poster address carries blanks on both ends, so a test can see them trimmed.
  hero.episode = data::EpisodeContinueEntry{.contentId = 75,
                                            .seriesId = 7,
                                            .seasonNumber = 2,
                                            .episodeNumber = 5,
                                            .title = "Show S02E05",
                                            .posterUrl = " http://127.0.0.1/p.jpg ",
                                            .progressPct = 0.4};
  hero.posterUrl = hero.episode->posterUrl;
  return hero;
}

// The fraction is stored as given, so 1.4 or -0.2 reaches the view model unclamped.
inline frame::HomeHeroContinueModel movieHero(double progress = 0.25) {
  frame::HomeHeroContinueModel hero;
  hero.kind = frame::HomeHeroKind::movie;
  hero.movie = data::VodStream{.name = "Dune", .streamId = 4};
  hero.backdropUrl = "  ";
  hero.movieProgress = progress;
  return hero;
}

}  // namespace tarvio::home::test
