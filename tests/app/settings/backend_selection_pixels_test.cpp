// The streaming backend block as the program draws it under X, signed in to the test panel with
// a second answering backend and a dead one, through tools/shot: the switch on, the active
// backend's chip, the marked automatic mode, the backend tiles and the statistics cards must be
// where they belong, so an empty or wrong view fails. The PNG stays in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }
// The theme's primary red: the switch's track, the active backend's chip and the marked mode.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

TEST(BackendSelectionPixels, SwitchSummaryTilesAndStatisticsShow) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("backend_section.png"));
  std::string error;
  const QImage image = tarvio::test::runShot(
      QStringLiteral(TARVIO_SHOT_PATH),
      {"--scene", "backend-section", "--size", "720x1500", "--settle", "800"}, out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  const tarvio::test::PixelPart parts[] = {
      {"the switch on", QRect(628, 52, 44, 24), red, 200},
      {"the active backend's chip", QRect(44, 138, 70, 24), red, 600},
      {"the marked automatic mode", QRect(652, 231, 20, 20), red, 40},
      {"the first backend's title", QRect(48, 360, 120, 18), bright, 60},
      {"the third backend's title", QRect(48, 496, 120, 18), bright, 60},
      {"the statistics title", QRect(32, 670, 150, 16), bright, 60},
      {"the first statistics card", QRect(44, 704, 80, 16), bright, 60},
      {"the third statistics card", QRect(44, 974, 80, 16), bright, 60},
  };
  for (const tarvio::test::PixelPart& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
  EXPECT_EQ(countPixels(image, QRect(652, 299, 20, 20), red), 0) << "the manual mode has no mark";
  EXPECT_EQ(countPixels(image, QRect(40, 1120, 640, 340), bright), 0) << "nothing below the block";
}

}  // namespace
