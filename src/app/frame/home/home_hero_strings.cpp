/*
 * Looks up each label in the string catalogue for the struct's language and returns it as UTF-8,
 * apart from the idle chip's fixed text.
 */
#include "frame/home/home_hero_strings.h"

#include "ui/strings/app_strings.h"

namespace tarvio::frame {

namespace {

// Takes the label as a pointer to a member function, so each caller only names its key. The
// AppStrings object is a temporary of this one expression; the returned string is a copy and does
// not depend on it.
std::string text(data::AppUiLanguage language, QString (ui::AppStrings::*key)() const) {
  return (ui::AppStrings(language).*key)().toStdString();
}

}  // namespace

std::string HomeHeroStrings::seasonLabel(std::int64_t number) const {
  // The number always follows the word, as in "Season 2", whatever the language.
  return text(language, &ui::AppStrings::homeHeroSeason) + " " + std::to_string(number);
}

std::string HomeHeroStrings::episodeLabel(std::int64_t number) const {
  return text(language, &ui::AppStrings::homeHeroEpisode) + " " + std::to_string(number);
}

std::string HomeHeroStrings::continueLabel() const {
  return text(language, &ui::AppStrings::homeHeroContinue);
}

std::string HomeHeroStrings::detailsLabel() const {
  return text(language, &ui::AppStrings::homeHeroDetails);
}

std::string HomeHeroStrings::seasonsLabel() const {
  return text(language, &ui::AppStrings::homeHeroSeasonsEpisodes);
}

std::string HomeHeroStrings::progressText(int percent) const {
  // This label takes the number as an argument, so it does not fit the pointer type of text() and
  // is called directly.
  return ui::AppStrings(language).homeHeroProgress(percent).toStdString();
}

std::string HomeHeroStrings::favoriteMessage(bool added) const {
  return text(language, added ? &ui::AppStrings::cosmicFavoriteAdded
                              : &ui::AppStrings::cosmicFavoriteRemoved);
}

std::string HomeHeroStrings::idleChipText(int seconds) {
  return "Ascunde în " + std::to_string(seconds) + "s";
}

}  // namespace tarvio::frame
