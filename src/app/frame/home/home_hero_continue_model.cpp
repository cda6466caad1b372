/*
 * Derives the continue card's progress and texts from either the movie or the episode, as `kind`
 * says, with empty results when that one is missing.
 */
#include "frame/home/home_hero_continue_model.h"

#include <algorithm>
#include <cmath>

#include "support/text/text_functions.h"

namespace tarvio::frame {

double HomeHeroContinueModel::progress() const {
  if (kind == HomeHeroKind::movie) return movieProgress;
  return episode ? episode->progressPct : 0.0;
}

int HomeHeroContinueModel::progressPercent() const {
  const double value = progress();
  // NaN would pass through the clamp, and converting it to int is undefined.
  if (!std::isfinite(value)) return 0;
  // 0.424 gives 42, 0.996 rounds to 100 and is cut to 99, and a negative fraction gives 0.
  return static_cast<int>(std::clamp(std::round(value * 100.0), 0.0, 99.0));
}

std::string HomeHeroContinueModel::title() const {
  if (kind == HomeHeroKind::movie) return movie ? movie->name : std::string{};
  return episode ? episode->seriesDisplayName() : std::string{};
}

std::optional<std::string> HomeHeroContinueModel::subtitle(const HomeHeroStrings& strings) const {
  if (kind == HomeHeroKind::movie || !episode) return std::nullopt;
  std::string text = strings.seasonLabel(episode->seasonNumber) + " · " +
                     strings.episodeLabel(episode->episodeNumber);
  const auto name = support::text::trimmed(episode->title);
  // A title of blanks only leaves out the dash as well.
  if (!name.empty()) text += " — " + name;
  return text;
}

}  // namespace tarvio::frame
