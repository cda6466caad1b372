/*
 * Supplies the decoder choice with its stored texts, matched exactly, and the fallback used when
 * none matches.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// The video decoder choice.
enum class DecoderMode { automatic, hardware, software };
inline constexpr DecoderMode kDecoderModes[] = {DecoderMode::automatic, DecoderMode::hardware,
                                                DecoderMode::software};

template <>
struct StoredTexts<DecoderMode> {
  using E = DecoderMode;
  // The automatic member is stored as "auto"; the text "automatic" is not in the table and reads
  // as automatic only through the fallback.
  static constexpr std::array written{
      StoredEntry<E>{E::automatic, "auto"},
      StoredEntry<E>{E::hardware, "hardware"},
      StoredEntry<E>{E::software, "software"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

}  // namespace tarvio::data
