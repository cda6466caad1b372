#pragma once

#include <cstdint>

namespace tarvio::playback {

enum class TrailerPreviewDisplayTier { hdReady, fullHd, uhd4k };

// The largest trailer stream worth fetching for a screen.
struct TrailerPreviewDisplayCap {
  TrailerPreviewDisplayTier tier = TrailerPreviewDisplayTier::hdReady;
  int maxHeightPx = 720;
  std::int64_t maxBitrateBps = 5'000'000;

  static TrailerPreviewDisplayCap forTier(TrailerPreviewDisplayTier tier);
  // By the shorter physical side: 2000 px and more uhd4k, 1000 px and more fullHd, else (also for
  // a size that is not a finite number) hdReady.
  static TrailerPreviewDisplayCap fromLogicalSize(double width, double height, double pixelRatio);
  // The cap of a screen; `raise` lifts hdReady to fullHd.
  static TrailerPreviewDisplayCap fromContext(double width, double height, double pixelRatio,
                                              bool raise);

  bool operator==(const TrailerPreviewDisplayCap&) const = default;
};

struct TrailerPreviewBandwidth {
  static constexpr std::int64_t maxBitrateBps = 4'500'000;
};

}  // namespace tarvio::playback
