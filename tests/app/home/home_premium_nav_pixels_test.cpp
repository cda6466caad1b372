// The classic home's destination cards as drawn under X through tools/shot: each card's own
// gradient where it belongs and the focus frame on Live TV only, so an empty or wrong view fails.
// The PNG stays in the build folder for review.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>
#include <QStringList>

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

// Where the cards lie in a picture: the left edge of the block, the tops of the two rows.
struct Layout {
  const char* name;
  QStringList args;
  int left;
  int rowTops[2];
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

// The right end of each face (the gradient's third colour): the cards share the width right of
// `left` with 16 of inset and 12 between them.
QRect faceEnd(const Layout& layout, int index) {
  const double width = (1280 - layout.left - 32 - 24) / 3.0;
  const int x = static_cast<int>(layout.left + 16 + (index % 3) * (width + 12) + width - 70);
  return QRect(x, layout.rowTops[index < 3 ? 0 : 1] + 58, 50, 20);
}

class HomePremiumNavPixels : public ::testing::TestWithParam<Layout> {};

TEST_P(HomePremiumNavPixels, EachCardShowsItsGradientAndOnlyLiveTvItsFrame) {
  const Layout& layout = GetParam();
  const QString out =
      QDir::current().absoluteFilePath(QStringLiteral("home_classic_%1.png").arg(layout.name));
  std::string error;
  const QImage image =
      tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH), layout.args, out, &error);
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
  const int top = layout.rowTops[0];
  const int firstLeft = layout.left + 16;
  const double cardWidth = (1280 - layout.left - 32 - 24) / 3.0;
  const Region regions[] = {
      {"Live TV blue", faceEnd(layout, 0), blue, 600},
      {"Movies violet", faceEnd(layout, 1), violet, 600},
      {"Series blue", faceEnd(layout, 2), blue, 600},
      {"Radio green", faceEnd(layout, 3), green, 600},
      {"Replay TV orange", faceEnd(layout, 4), orange, 600},
      {"Sport green", faceEnd(layout, 5), green, 600},
      {"titles", QRect(firstLeft, top + 80, 1264 - firstLeft, 40),
       [](QColor c) { return c.lightness() > 200; }, 300},
      {"Live TV frame (top edge)", QRect(firstLeft + 20, top - 2, 300, 5), frame, 300},
  };
  for (const Region& region : regions) {
    EXPECT_GE(count(image, region), region.atLeast) << layout.name << ": " << region.what;
  }
  // Movies is not focused: no bright frame along its top edge.
  const int moviesLeft = static_cast<int>(firstLeft + cardWidth + 12 + 20);
  EXPECT_LT(count(image, {"Movies frame", QRect(moviesLeft, top - 2, 300, 5), frame, 0}), 30)
      << layout.name;
}

// The cards alone beside the rail's header; and the program's home route, signed in to the
// loopback test panel.
const Layout kLayouts[] = {
    {"scene", {"--scene", "classic-home", "--frames", "8"}, 184, {52, 184}},
    {"program",
     {"--signed-in", "--classic-home", "--route", "/home", "--settle", "1500"},
     0,
     {110, 242}},
};
INSTANTIATE_TEST_SUITE_P(Home, HomePremiumNavPixels, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
