#pragma once

namespace tarvio::home {

// What a key does on a button of the continue card.
enum class HomeHeroCardKey {
  notHandled,
  focusContinue,
  focusDetails,
  focusSeasons,
  focusUp,
  focusDown,
  toggleFavorite
};

}  // namespace tarvio::home
