#pragma once

#include <optional>
#include <string>

#include "data/records/episode_continue_entry.h"
#include "data/records/vod_stream.h"
#include "frame/home/home_hero_kind.h"
#include "frame/home/home_hero_strings.h"

namespace tarvio::frame {

// What the continue card shows: a movie with its watched fraction, or an episode to continue.
struct HomeHeroContinueModel {
  std::optional<data::VodStream> movie{};
  HomeHeroKind kind = HomeHeroKind::movie;
  std::optional<data::EpisodeContinueEntry> episode{};
  std::string posterUrl{};  // blank: none
  std::optional<std::string> backdropUrl{};
  double movieProgress = 0.0;  // 0 for a series hero

  // The movie's fraction or the episode entry's.
  double progress() const;
  // Rounded, 0..99: a finished item shows 99, never 100.
  int progressPercent() const;
  std::string title() const;
  // "Season 2 · Episode 5 — Title" for a series; none for a movie.
  std::optional<std::string> subtitle(const HomeHeroStrings& strings) const;

  bool operator==(const HomeHeroContinueModel&) const = default;
};

}  // namespace tarvio::frame
