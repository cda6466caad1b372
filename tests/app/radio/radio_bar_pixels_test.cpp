// The radio player bar as the program draws it under X, playing a station of the loopback
// stream server through tools/shot: each part is checked where it must be, so an empty bar (no
// station), a bar without levels or without the focus ring fails. The PNG stays in the build
// folder for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>
#include <QStringList>

#include "support/quick/pixel_regions.h"
#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countMatching;
using tarvio::test::PixelRegion;

TEST(RadioBarPixels, TheStationItsLevelsAndTheRingAreDrawn) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("radio_bar.png"));
  std::string error;
  const QImage image =
      tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                            {"--scene", "radio-bar", "--size", "1200x140"}, out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  // The bar spans x 24 to 1176 and y 38 to 102 in this window.
  const PixelRegion regions[] = {
      {"the station's red start", QRect(28, 90, 40, 8),
       [](QColor c) { return c.red() > 150 && c.green() < 70 && c.blue() < 80; }, 200},
      {"the station's name", QRect(76, 44, 120, 20), [](QColor c) { return c.lightness() > 200; },
       40},
      // Right of the visualizer's middle the bar's own gradient is dark: lit bars are the levels.
      {"the visualizer's levels", QRect(780, 62, 150, 30),
       [](QColor c) { return c.red() > 140 && c.red() > 3 * c.blue(); }, 150},
      {"the focus ring on play/pause", QRect(1028, 46, 48, 48),
       [](QColor c) {
         return c.red() > 220 && c.green() > 205 && c.blue() > 140 && c.blue() < 225;
       },
       30},
  };
  for (const PixelRegion& region : regions) {
    EXPECT_GE(countMatching(image, region), region.atLeast)
        << region.what << " in " << out.toStdString();
  }
}

}  // namespace
