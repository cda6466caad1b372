/*
 * Checks the cosmic panel tint, backdrop margins and accent colours, including that an opacity of
 * 1.7 is capped at 1.
 */
#include "ui/theme/cosmic_shell_look.h"

#include <gtest/gtest.h>

using tarvio::ui::CosmicShellLook;

TEST(CosmicShellLook, PanelsShareOneHueAtEveryOpacity) {
  for (const double opacity : {0.0, 0.35, 0.8, 1.0, 1.7}) {
    const QColor panel = CosmicShellLook::panelColor(opacity);
    EXPECT_EQ(panel.rgb() & 0xFFFFFF, 0x050810u) << opacity;
    EXPECT_NEAR(panel.alphaF(), std::min(opacity, 1.0), 1.0 / 255) << opacity;
  }
}

TEST(CosmicShellLook, TheBackdropOverscansByTheWidth) {
  // The margins are 5 % and 1.75 % of the width: 1280 gives 64 and 22.4.
  EXPECT_DOUBLE_EQ(CosmicShellLook::horizontalOverscan(1280), 64);
  EXPECT_NEAR(CosmicShellLook::verticalOverscan(1280), 22.4, 1e-9);
  EXPECT_EQ(CosmicShellLook::palette().accentGold, CosmicShellLook::accent());
  EXPECT_EQ(CosmicShellLook::focusColor().alpha(), qRound(0.22 * 255));
}
