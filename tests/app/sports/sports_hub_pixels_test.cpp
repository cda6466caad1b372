// The sports hub as the program draws it under X, signed in to the test panel's sport line-up
// over a seeded sports cache, through tools/shot: the title, two columns of live cards with their
// scores, minutes and TV badges at 1280 px, one column at 719 px, so an empty or black grid fails.
// The PNGs stay in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 190; }
bool green(QColor c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 20; }
// The TV badge's blue (#1565C0).
bool blue(QColor c) { return c.blue() > 150 && c.red() < 70 && c.green() < 130; }
bool notBlack(QColor c) { return c.lightness() > 12; }

QImage hubShot(const char* size, const char* name, std::string* error) {
  const QString out = QDir::current().absoluteFilePath(QString::fromLatin1(name));
  return tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                               {"--signed-in", "--sports", "--route", "/sport", "--size",
                                QString::fromLatin1(size), "--settle", "3000"},
                               out, error);
}

TEST(SportsHubPixels, TwoColumnsOfLiveCardsAtFullWidth) {
  std::string error;
  const QImage image = hubShot("1280x720", "sports_hub_1280.png", &error);
  ASSERT_FALSE(image.isNull()) << error;
  const tarvio::test::PixelPart parts[] = {
      {"the title", QRect(12, 95, 70, 22), bright, 60},
      {"the first card's score", QRect(270, 248, 110, 40), bright, 300},
      {"the first card's minute", QRect(310, 294, 32, 16), green, 20},
      {"the first card's TV badge", QRect(258, 376, 135, 16), blue, 300},
      {"the second column's score", QRect(900, 248, 110, 40), bright, 300},
      {"the first card's background", QRect(40, 420, 150, 50), notBlack, 5000},
  };
  for (const tarvio::test::PixelPart& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
}

TEST(SportsHubPixels, OneColumnBelowTheWideWidth) {
  std::string error;
  const QImage image = hubShot("719x720", "sports_hub_719.png", &error);
  ASSERT_FALSE(image.isNull()) << error;
  // The cards span the width: a score in the middle, card colour at both sides.
  EXPECT_GE(countPixels(image, QRect(280, 200, 160, 400), bright), 400) << "a centred score";
  EXPECT_GE(countPixels(image, QRect(40, 420, 60, 40), notBlack), 2000) << "the card's left side";
  EXPECT_GE(countPixels(image, QRect(620, 420, 60, 40), notBlack), 2000) << "its right side";
}

}  // namespace
