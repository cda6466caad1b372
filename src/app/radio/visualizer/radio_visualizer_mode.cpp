/*
 * Answers questions about modes from one constant table that holds the stored name and the number
 * of variants for each mode. Lookups by mode index the table directly, while fromIndex() clamps,
 * so it accepts integers outside the enum.
 */
#include "radio/visualizer/radio_visualizer_mode.h"

#include <algorithm>
#include <array>

namespace tarvio::radio {

namespace {

struct ModeFacts {
  RadioVisualizerMode mode;
  const char* name;
  int variants;
};

// The rows must stand in enum order, because factsOf() uses the mode's value as the index. Each
// count must be at least 1 for clampVariant() to have a valid range, and the painter's per-variant
// tables must grow along with it.
constexpr std::array<ModeFacts, kRadioVisualizerModeCount> kModes{{
    {RadioVisualizerMode::spectrumBars, "spectrumBars", 5},
    {RadioVisualizerMode::wave, "wave", 4},
    {RadioVisualizerMode::circular, "circular", 4},
    {RadioVisualizerMode::radialSpectrum, "radialSpectrum", 5},
    {RadioVisualizerMode::particles, "particles", 5},
    {RadioVisualizerMode::aurora, "aurora", 4},
    {RadioVisualizerMode::tunnel, "tunnel", 4},
    {RadioVisualizerMode::lightning, "lightning", 4},
}};

const ModeFacts& factsOf(RadioVisualizerMode mode) {
  return kModes[static_cast<std::size_t>(mode)];
}

}  // namespace

int RadioVisualizerModeX::variantCount(RadioVisualizerMode mode) { return factsOf(mode).variants; }

int RadioVisualizerModeX::clampVariant(RadioVisualizerMode mode, int variant) {
  return std::clamp(variant, 0, variantCount(mode) - 1);
}

QString RadioVisualizerModeX::storageName(RadioVisualizerMode mode) {
  return QString::fromLatin1(factsOf(mode).name);
}

std::optional<RadioVisualizerMode> RadioVisualizerModeX::fromStorage(const QString& text) {
  for (const auto& facts : kModes) {
    if (text == QLatin1String(facts.name)) return facts.mode;
  }
  return std::nullopt;
}

RadioVisualizerMode RadioVisualizerModeX::next(RadioVisualizerMode mode) {
  // From the last mode, 7, this gives (7 + 1) % 8 = 0.
  return fromIndex((static_cast<int>(mode) + 1) % kRadioVisualizerModeCount);
}

RadioVisualizerMode RadioVisualizerModeX::fromIndex(int index) {
  return kModes[static_cast<std::size_t>(std::clamp(index, 0, kRadioVisualizerModeCount - 1))].mode;
}

}  // namespace tarvio::radio
