// The parental settings page as the program draws it under X, pushed over the signed-in program
// through tools/shot: the title, the focused lock switch with its ring and the checked choices
// must be where they belong, so an empty or wrong page fails. The PNG stays in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }
// The theme's primary red: the ring, the switch's track and the checked radio marks.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

TEST(ParentalSettingsPixels, TitleFocusedSwitchAndChoicesShow) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("parental_settings.png"));
  std::string error;
  const QImage image = tarvio::test::runShot(
      QStringLiteral(TARVIO_SHOT_PATH),
      {"--scene", "parental-settings", "--pin", "1234", "--settle", "500"}, out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  const tarvio::test::PixelPart parts[] = {
      {"the title", QRect(40, 20, 240, 50), bright, 300},
      {"the ring around the focused lock switch", QRect(60, 100, 690, 8), red, 600},
      {"the switch on", QRect(700, 120, 60, 30), red, 200},
      {"the checked adult mode", QRect(725, 300, 35, 35), red, 40},
      {"the checked time-out", QRect(725, 482, 35, 35), red, 40},
  };
  for (const tarvio::test::PixelPart& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
  EXPECT_EQ(countPixels(image, QRect(725, 370, 35, 30), red), 0)
      << "a choice not stored shows no mark";
}

}  // namespace
