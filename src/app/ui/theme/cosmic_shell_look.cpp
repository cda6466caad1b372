#include "ui/theme/cosmic_shell_look.h"

#include <algorithm>

namespace tarvio::ui {

const ThemePalette& CosmicShellLook::palette() {
  static const ThemePalette cosmic{
      .primaryRed = QColor::fromRgba(0xFFF5A623),
      .accentGold = QColor::fromRgba(0xFFF5A623),
      .backgroundDark = QColor::fromRgba(0xFF050508),
      .backgroundElevated = QColor::fromRgba(0xFF100814),
      .surfaceDark = QColor::fromRgba(0x55100814),
      .surfaceCard = QColor::fromRgba(0x66100814),
      .textPrimary = QColor::fromRgba(0xFFF5F5F7),
      .textSecondary = QColor::fromRgba(0xFF94A8C4),
      .textMuted = QColor::fromRgba(0xFF5C6F8A),
      .divider = QColor::fromRgba(0x44F5A623),
      .glow = QColor::fromRgba(0x44F5A623),
      .dark = true,
      .heroColors = {QColor::fromRgba(0xFF100814), QColor::fromRgba(0xFF050508),
                     QColor::fromRgba(0xFF1A1208)},
  };
  return cosmic;
}

QColor CosmicShellLook::panelColor(qreal opacity) {
  QColor colour(0x05, 0x08, 0x10);
  colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
  return colour;
}

}  // namespace tarvio::ui
