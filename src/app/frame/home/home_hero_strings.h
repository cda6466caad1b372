#pragma once

#include <cstdint>
#include <string>

#include "data/options/app_ui_language.h"

namespace tarvio::frame {

// The continue card's fixed labels in the interface language, from the string catalogue.
struct HomeHeroStrings {
  data::AppUiLanguage language = data::AppUiLanguage::english;

  bool isRomanian() const { return language == data::AppUiLanguage::romanian; }
  std::string seasonLabel(std::int64_t number) const;
  std::string episodeLabel(std::int64_t number) const;
  std::string continueLabel() const;
  std::string detailsLabel() const;
  std::string seasonsLabel() const;
  // "42% watched".
  std::string progressText(int percent) const;
  // The favourite toggle's message.
  std::string favoriteMessage(bool added) const;
  // The idle chip is Romanian in every language.
  static std::string idleChipText(int seconds);

  bool operator==(const HomeHeroStrings&) const = default;
};

}  // namespace tarvio::frame
