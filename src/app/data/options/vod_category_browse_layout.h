/*
 * Lists the two layouts for callers that walk the choices and gives each its text through a
 * StoredTexts specialisation.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Layout of a movie category's list.
enum class VodCategoryBrowseLayout { grid, list };
// Kept by hand beside the enum: a new member has to be added here and to the written entries.
inline constexpr VodCategoryBrowseLayout kVodCategoryBrowseLayouts[] = {
    VodCategoryBrowseLayout::grid, VodCategoryBrowseLayout::list};

template <>
struct StoredTexts<VodCategoryBrowseLayout> {
  using E = VodCategoryBrowseLayout;
  static constexpr std::array written{
      StoredEntry<E>{E::grid, "grid"},
      StoredEntry<E>{E::list, "list"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::grid;
};

}  // namespace tarvio::data
