// The sports hub as the program draws it under X, signed in to the test panel's sport line-up
// over a seeded sports cache, through tools/shot: the title, two columns of live cards with their
// scores, minutes and TV badges at 1280 px, one column at 719 px, so an empty or black grid fails.
// The competitions and standings tabs inside the World Cup window: the hero, the gradient of a
// card whose poster fails, the blurred badge of a badge-only card, a table's zones.
// The PNGs stay in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/qml_test_util.h"
#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;
using tarvio::test::nearColour;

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

// The hub's tab `tab` inside the World Cup window, its competitions carrying every kind of
// picture (tools/shot --world-cup).
QImage worldCupShot(int tab, const char* name, std::string* error) {
  const QString out = QDir::current().absoluteFilePath(QString::fromLatin1(name));
  return tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                               {"--scene", "sport", "--tab", QString::number(tab), "--world-cup",
                                "--size", "1280x720", "--settle", "3000"},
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

TEST(SportsHubPixels, TheCompetitionsHeroGradientsAndABlurredBadge) {
  std::string error;
  const QImage image = worldCupShot(2, "sports_hub_competitions_1280.png", &error);
  ASSERT_FALSE(image.isNull()) << error;
  // Premier League's poster fails: the top of its card is its gradient's first colour.
  const auto premierTop = [](QColor c) { return nearColour(c, QColor("#2A0A4E"), 24); };
  // Champions League has only a badge: its green pattern blurred over the card, where the blue
  // gradient would be.
  const auto blurredGreen = [](QColor c) { return c.green() > c.blue() + 30 && c.green() > 90; };
  const tarvio::test::PixelPart parts[] = {
      {"the hero's title", QRect(117, 260, 235, 20), bright, 300},
      {"the hero's gold tag", QRect(1152, 196, 100, 16),
       [](QColor c) { return nearColour(c, QColor("#D4AF37"), 30); }, 600},
      {"Premier League's gradient", QRect(40, 389, 340, 3), premierTop, 800},
      {"Champions League's blurred badge", QRect(450, 395, 140, 80), blurredGreen, 5000},
      {"a card's name", QRect(150, 505, 140, 18), bright, 150},
  };
  for (const tarvio::test::PixelPart& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
}

TEST(SportsHubPixels, TheStandingsPickerAndTheZonesOfATable) {
  std::string error;
  const QImage image = worldCupShot(3, "sports_hub_standings_1280.png", &error);
  ASSERT_FALSE(image.isNull()) << error;
  const auto near = [](const char* colour) {
    return [c = QColor(colour)](QColor p) { return nearColour(p, c, 30); };
  };
  const tarvio::test::PixelPart parts[] = {
      {"the selected chip's name", QRect(240, 206, 110, 16), bright, 150},
      {"the champion's gold edge", QRect(18, 302, 3, 40), near("#D4AF37"), 80},
      {"the second row's blue edge", QRect(18, 356, 3, 40), near("#4A90D9"), 80},
      {"the champion's gold points", QRect(1205, 312, 30, 20), near("#D4AF37"), 40},
      {"a team's name", QRect(110, 366, 200, 20), bright, 50},
  };
  for (const tarvio::test::PixelPart& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
}

}  // namespace
