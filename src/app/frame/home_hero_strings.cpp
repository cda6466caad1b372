/*
 * Picks the Romanian or English text of each label by one flag and joins in the numbers where a
 * label has them.
 */
#include "frame/home_hero_strings.h"

namespace tarvio::frame {

std::string HomeHeroStrings::seasonLabel(std::int64_t number) const {
  // The parentheses make the number follow either word, giving "Sezon 2" or "Season 2"; without
  // them + would bind to the English word alone.
  return (isRomanian ? "Sezon " : "Season ") + std::to_string(number);
}

std::string HomeHeroStrings::episodeLabel(std::int64_t number) const {
  return (isRomanian ? "Episod " : "Episode ") + std::to_string(number);
}

std::string HomeHeroStrings::continueLabel() const { return isRomanian ? "Continuă" : "Continue"; }

std::string HomeHeroStrings::detailsLabel() const { return isRomanian ? "Detalii" : "Details"; }

std::string HomeHeroStrings::seasonsLabel() const {
  return isRomanian ? "Sezoane & Episoade" : "Seasons & Episodes";
}

std::string HomeHeroStrings::progressText(int percent) const {
  return std::to_string(percent) + "% " + (isRomanian ? "vizionat" : "watched");
}

std::string HomeHeroStrings::favoriteMessage(bool added) const {
  if (isRomanian) return added ? "Adăugat la favorite" : "Scos din favorite";
  return added ? "Added to favorites" : "Removed from favorites";
}

// Static because the flag plays no part here: 5 gives "Ascunde în 5s" whatever the language.
std::string HomeHeroStrings::idleChipText(int seconds) {
  return "Ascunde în " + std::to_string(seconds) + "s";
}

}  // namespace tarvio::frame
