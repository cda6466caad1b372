/*
 * Supplies the focus ring strength with its stored texts and fallback for the shared templates.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Strength of the focus ring.
enum class FocusHighlight { normal, strong, extraStrong };
inline constexpr FocusHighlight kFocusHighlights[] = {
    FocusHighlight::normal, FocusHighlight::strong, FocusHighlight::extraStrong};

template <>
struct StoredTexts<FocusHighlight> {
  using E = FocusHighlight;
  // Texts are compared exactly, so "extra_strong" reads as extraStrong, but "extraStrong" or
  // "Strong" falls back to normal.
  static constexpr std::array written{
      StoredEntry<E>{E::normal, "normal"},
      StoredEntry<E>{E::strong, "strong"},
      StoredEntry<E>{E::extraStrong, "extra_strong"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::normal;
};

}  // namespace tarvio::data
