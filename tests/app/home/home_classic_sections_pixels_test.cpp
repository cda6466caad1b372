// The program's classic home, signed in to the loopback test panel, as drawn under X through
// tools/shot with seeded favourites and zaps: below the genre rows its own lanes show amber titles
// over posters and the last-channel card, so a home without them (or an empty picture)
// fails. The PNG stays in the build folder for review.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>
#include <QStringList>

#include "support/quick/shot_run.h"

namespace {

int count(const QImage& image, QRect rect, const std::function<bool(QColor)>& match) {
  int n = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) n += match(image.pixelColor(x, y)) ? 1 : 0;
  }
  return n;
}

TEST(HomeClassicSectionsPixels, TheLanesBelowTheGenreRowsShowTitlesAndPosters) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("home_classic_lanes.png"));
  std::string error;
  const QImage image =
      tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                            {"--signed-in", "--classic-home", "--seed-home", "--route", "/home",
                             "--settle", "3000", "--size", "1280x2600"},
                            out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  ASSERT_EQ(image.height(), 2600);

  // The lane titles' amber caption (0xF5A623 at 85 % on the dark page), and the poster cards'
  // dark grey face, in the lower part where the top and recently added lanes lie.
  const auto amber = [](QColor c) {
    return c.red() > 160 && c.green() > 90 && c.green() < 170 && c.blue() < 80;
  };
  // A poster is its card's face until the picture comes, then the panel's pattern with its sand
  // band (0xE9C46A) across every poster.
  const auto card = [](QColor c) {
    const bool face = c.red() >= 22 && c.red() <= 30 && c.green() >= 22 && c.green() <= 30 &&
                      c.blue() >= 30 && c.blue() <= 38;
    const bool sand = std::abs(c.red() - 0xE9) < 12 && std::abs(c.green() - 0xC4) < 12 &&
                      std::abs(c.blue() - 0x6A) < 14;
    return face || sand;
  };
  // The last-channel card's face (0x161a26), a bar 420 wide that no poster card matches.
  const auto lastChannel = [](QColor c) {
    return c.red() >= 20 && c.red() <= 24 && c.green() >= 24 && c.green() <= 28 && c.blue() >= 36 &&
           c.blue() <= 40;
  };
  const QRect lower(0, 1050, 700, 1550);
  const int titles = count(image, QRect(0, 1050, 500, 1550), amber);
  const int posters = count(image, lower, card);
  const int cardFace = count(image, QRect(0, 1050, 500, 1550), lastChannel);
  std::cout << "amber title pixels " << titles << ", poster pixels " << posters
            << ", last-channel card pixels " << cardFace << "\n";
  EXPECT_GE(titles, 300);
  EXPECT_GE(posters, 40000);
  EXPECT_GE(cardFace, 15000);
}

}  // namespace
