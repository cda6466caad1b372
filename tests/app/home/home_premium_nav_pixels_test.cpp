// The classic home's destination cards as drawn under X through tools/shot: each card's own
// gradient where it belongs and the focus frame on Live TV only, so an empty or wrong view fails.
// The PNG stays in the build folder for review.
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

struct Region {
  const char* what;
  QRect rect;
  std::function<bool(QColor)> match;
  int atLeast;  // pixels
};

int count(const QImage& image, const Region& region) {
  int n = 0;
  const QRect r = region.rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) n += region.match(image.pixelColor(x, y)) ? 1 : 0;
  }
  return n;
}

// The right end of each face (the gradient's third colour), laid out on 1280 x 720: the rail is
// 184 wide, the cards share the rest with 16 of inset and 12 between them.
QRect faceEnd(int index) {
  const double width = (1280 - 184 - 32 - 24) / 3.0;
  const int left = static_cast<int>(184 + 16 + (index % 3) * (width + 12) + width - 70);
  const int top = index < 3 ? 110 : 242;
  return QRect(left, top, 50, 20);
}

TEST(HomePremiumNavPixels, EachCardShowsItsGradientAndOnlyLiveTvItsFrame) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("home_classic_nav.png"));
  std::string error;
  const QImage image =
      tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                            QStringList{"--scene", "classic-home", "--frames", "8"}, out, &error);
  ASSERT_FALSE(image.isNull()) << error;

  // The faces' right ends under the art's faint lines and the dark shade.
  const auto blue = [](QColor c) {
    return c.blue() > 120 && c.blue() > 2 * c.red() && c.blue() > c.green() + 50;
  };
  const auto violet = [](QColor c) {
    return c.blue() > 120 && c.red() > 50 && c.green() < 60 && c.red() > c.green();
  };
  const auto green = [](QColor c) {
    return c.green() > 80 && c.green() > c.red() + 50 && c.green() > c.blue() + 10;
  };
  const auto orange = [](QColor c) {
    return c.red() > 130 && c.green() > 30 && c.green() < 110 && c.blue() < 40;
  };
  const auto frame = [](QColor c) { return c.blue() > 200 && c.green() > 130 && c.red() > 70; };
  const Region regions[] = {
      {"Live TV blue", faceEnd(0), blue, 600},
      {"Movies violet", faceEnd(1), violet, 600},
      {"Series blue", faceEnd(2), blue, 600},
      {"Radio green", faceEnd(3), green, 600},
      {"Replay TV orange", faceEnd(4), orange, 600},
      {"Sport green", faceEnd(5), green, 600},
      {"titles", QRect(200, 130, 1064, 40), [](QColor c) { return c.lightness() > 200; }, 300},
      {"Live TV frame (top edge)", QRect(220, 49, 300, 5), frame, 300},
  };
  for (const Region& region : regions) {
    EXPECT_GE(count(image, region), region.atLeast) << region.what;
  }
  // Movies is not focused: no bright frame along its top edge.
  EXPECT_LT(count(image, {"Movies frame", QRect(580, 49, 300, 5), frame, 0}), 30);
}

}  // namespace
