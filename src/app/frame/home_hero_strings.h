#pragma once

#include <cstdint>
#include <string>

namespace tarvio::frame {

// The continue card's fixed labels: Romanian for a Romanian interface, English for every other.
struct HomeHeroStrings {
  bool isRomanian = false;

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
