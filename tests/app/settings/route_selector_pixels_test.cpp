// The route selector page ("/route") as the program draws it under X, signed in to the test
// panel through tools/shot: the title, the switch on, the active route's chip and the marked
// mode must be where they belong, so an empty or wrong page fails. The PNG stays in the build
// folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }
// The theme's primary red: the switch's track, the active route's chip and the marked mode.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

TEST(RouteSelectorPixels, TitleSwitchBannerAndModeShow) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("route_selector.png"));
  std::string error;
  // The classic look (a build before the cinematic chrome), which these checks read.
  const QImage image = tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                                             {"--signed-in", "--app-version", "30.0", "--route",
                                              "/route", "--size", "1280x800", "--settle", "1500"},
                                             out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  const tarvio::test::PixelPart parts[] = {
      {"the title", QRect(24, 100, 170, 35), bright, 200},
      {"the switch on", QRect(724, 166, 44, 24), red, 200},
      {"the active route's chip", QRect(36, 226, 70, 24), red, 600},
      {"the marked automatic mode", QRect(746, 326, 24, 24), red, 40},
  };
  for (const tarvio::test::PixelPart& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
  EXPECT_EQ(countPixels(image, QRect(746, 394, 24, 24), red), 0)
      << "the mode not chosen has no mark";
}

}  // namespace
