#pragma once

#include <optional>

namespace tarvio::frame {

// The guide bar and details transparency (0..100 each) shown while the sheet edits them.
struct LiveEpgTransparencyPreview {
  int barPercent = 0;
  int detailsPercent = 0;

  LiveEpgTransparencyPreview copyWith(std::optional<int> bar, std::optional<int> details) const {
    return {bar.value_or(barPercent), details.value_or(detailsPercent)};
  }
  bool operator==(const LiveEpgTransparencyPreview&) const = default;
};

}  // namespace tarvio::frame
