/*
 * Chooses the episode browser's colours, taking a fixed tone or the theme palette's by the cosmic
 * flag.
 */
#include "vod/series_browse_colors.h"

namespace tarvio::vod {
namespace {

constexpr QRgb kCosmicRing = 0xFF5DD6FF;
constexpr QRgb kPlainRing = 0xFF40C4FF;
// Alpha comes first: 0x55 is 85 of 255, a third opaque.
constexpr QRgb kCosmicSurface = 0x55100814;
constexpr QRgb kCosmicAccent = 0xFFF5A623;

}  // namespace

QColor SeriesBrowseColors::focusRing(bool cosmic) {
  return QColor::fromRgba(cosmic ? kCosmicRing : kPlainRing);
}

// Without a palette the fixed tone is used, cosmic or not.
QColor SeriesBrowseColors::tileSurface(bool cosmic, ui::QmlThemePalette* palette) {
  if (cosmic || palette == nullptr) return QColor::fromRgba(kCosmicSurface);
  return palette->surfaceDark();
}

QColor SeriesBrowseColors::accent(bool cosmic, ui::QmlThemePalette* palette) {
  if (cosmic || palette == nullptr) return QColor::fromRgba(kCosmicAccent);
  return palette->accentGold();
}

}  // namespace tarvio::vod
