/*
 * Supplies the video surface choice with its stored texts and fallback for the shared templates.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// The video surface choice.
enum class RendererMode { automatic, surfaceView, textureView };
inline constexpr RendererMode kRendererModes[] = {
    RendererMode::automatic, RendererMode::surfaceView, RendererMode::textureView};

template <>
struct StoredTexts<RendererMode> {
  using E = RendererMode;
  // Case matters when reading: "textureView" gives textureView, but "textureview" or
  // "texture_view" equals no entry and reads as automatic.
  static constexpr std::array written{
      StoredEntry<E>{E::automatic, "auto"},
      StoredEntry<E>{E::surfaceView, "surfaceView"},
      StoredEntry<E>{E::textureView, "textureView"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

}  // namespace tarvio::data
