#pragma once

#include <optional>

#include <QString>

namespace tarvio::radio {

// The drawings of the radio visualizer, in their order (the mode button walks it). Stored by
// member name: the names are the preference file's format, never change one.
enum class RadioVisualizerMode {
  spectrumBars,
  wave,
  circular,
  radialSpectrum,
  particles,
  aurora,
  tunnel,
  lightning,
};

inline constexpr int kRadioVisualizerModeCount = 8;

// Operations on a mode.
class RadioVisualizerModeX {
 public:
  static int variantCount(RadioVisualizerMode mode);
  // The variant within 0 .. variantCount − 1 (a larger one is the last).
  static int clampVariant(RadioVisualizerMode mode, int variant);
  static QString storageName(RadioVisualizerMode mode);
  // The mode whose member name is exactly the text (letter case counts); none otherwise.
  static std::optional<RadioVisualizerMode> fromStorage(const QString& text);
  // The next mode, the last wrapping round to the first.
  static RadioVisualizerMode next(RadioVisualizerMode mode);
  static RadioVisualizerMode fromIndex(int index);
};

}  // namespace tarvio::radio
