/*
 * Holds the series layouts with their stored texts, plus two lists of the same members in
 * different orders.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Layout of the series browser.
enum class SeriesBrowseLayout { studio, list, carousel };
inline constexpr SeriesBrowseLayout kSeriesBrowseLayouts[] = {
    SeriesBrowseLayout::studio, SeriesBrowseLayout::list, SeriesBrowseLayout::carousel};
// The order the episode browser's layout toggle offers them.
inline constexpr SeriesBrowseLayout kSeriesBrowseLayoutToggleOrder[] = {
    SeriesBrowseLayout::carousel, SeriesBrowseLayout::studio, SeriesBrowseLayout::list};

template <>
struct StoredTexts<SeriesBrowseLayout> {
  using E = SeriesBrowseLayout;
  // This table follows the enum, not the toggle order: carousel is value 2 and must stay third
  // here, although the toggle list puts it first.
  static constexpr std::array written{
      StoredEntry<E>{E::studio, "studio"},
      StoredEntry<E>{E::list, "list"},
      StoredEntry<E>{E::carousel, "carousel"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  // A missing or unknown text gives studio, which is the toggle's second entry.
  static constexpr E fallback = E::studio;
};

}  // namespace tarvio::data
