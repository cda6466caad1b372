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

bool bright(QColor c) { return c.lightness() > 170; }
// The theme's primary red: the switch's track, the active route's chip and the marked mode.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

int count(const QImage& image, QRect rect, bool (*match)(QColor)) {
  int n = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) n += match(image.pixelColor(x, y)) ? 1 : 0;
  }
  return n;
}

TEST(RouteSelectorPixels, TitleSwitchBannerAndModeShow) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("route_selector.png"));
  std::string error;
  const QImage image = tarvio::test::runShot(
      QStringLiteral(TARVIO_SHOT_PATH),
      {"--signed-in", "--route", "/route", "--size", "1280x800", "--settle", "1500"}, out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  struct Part {
    const char* what;
    QRect rect;
    bool (*match)(QColor);
    int atLeast;
  };
  const Part parts[] = {
      {"the title", QRect(24, 100, 170, 35), bright, 200},
      {"the switch on", QRect(724, 166, 44, 24), red, 200},
      {"the active route's chip", QRect(36, 226, 70, 24), red, 600},
      {"the marked automatic mode", QRect(746, 326, 24, 24), red, 40},
  };
  for (const Part& part : parts) {
    EXPECT_GE(count(image, part.rect, part.match), part.atLeast) << part.what;
  }
  EXPECT_EQ(count(image, QRect(746, 394, 24, 24), red), 0) << "the mode not chosen has no mark";
}

}  // namespace
