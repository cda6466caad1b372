/*
 * Turns a screen size into a ceiling on trailer height and bitrate. Logical sides are multiplied
 * by the pixel ratio, the shorter product picks a tier, and forTier is the one table that maps a
 * tier to its limits, so height and bitrate change together.
 */
#include "playback/trailers/trailer_preview_display_cap.h"

#include <algorithm>
#include <cmath>

namespace tarvio::playback {

TrailerPreviewDisplayCap TrailerPreviewDisplayCap::forTier(TrailerPreviewDisplayTier tier) {
  switch (tier) {
    case TrailerPreviewDisplayTier::hdReady:
      return {tier, 720, 5'000'000};
    case TrailerPreviewDisplayTier::fullHd:
      return {tier, 1080, 15'000'000};
    case TrailerPreviewDisplayTier::uhd4k:
      return {tier, 2160, 35'000'000};
  }
  return {};
}

TrailerPreviewDisplayCap TrailerPreviewDisplayCap::fromLogicalSize(double width, double height,
                                                                   double pixelRatio) {
  const double shorter = std::min(width * pixelRatio, height * pixelRatio);
  // An infinite side would otherwise pass as a huge screen, and with a NaN the result of std::min
  // depends on argument order, so both products are tested before `shorter` is used.
  if (!std::isfinite(width * pixelRatio) || !std::isfinite(height * pixelRatio)) {
    return forTier(TrailerPreviewDisplayTier::hdReady);
  }
  // 1920x1080 at ratio 2 has a shorter side of 2160 and gets uhd4k; at ratio 1 it is 1080 and gets
  // fullHd.
  if (shorter >= 2000) return forTier(TrailerPreviewDisplayTier::uhd4k);
  if (shorter >= 1000) return forTier(TrailerPreviewDisplayTier::fullHd);
  return forTier(TrailerPreviewDisplayTier::hdReady);
}

TrailerPreviewDisplayCap TrailerPreviewDisplayCap::fromContext(double width, double height,
                                                               double pixelRatio, bool raise) {
  const auto cap = fromLogicalSize(width, height, pixelRatio);
  if (raise && cap.tier == TrailerPreviewDisplayTier::hdReady) {
    return forTier(TrailerPreviewDisplayTier::fullHd);
  }
  return cap;
}

}  // namespace tarvio::playback
