#include "radio/radio_icon_shapes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "radio/radio_genre_labels.h"

namespace tarvio::radio {
namespace {

// The icon drawn at 24 px, 12 px in from each edge of a 48 px image: where its ink lies.
struct Ink {
  bool drawn = false;
  int inside = 0;
  int outside = 0;
};

Ink inkOf(const QString& kind) {
  QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  Ink ink;
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(12, 12);
    ink.drawn = drawRadioIcon(p, kind, Qt::white);
  }
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      // The 2-unit pen may reach one unit past the grid.
      const bool within = x >= 10 && x < 38 && y >= 10 && y < 38;
      ++(within ? ink.inside : ink.outside);
    }
  }
  return ink;
}

TEST(RadioIconShapes, EveryGenreChipAndControlIconDrawsInsideItsGrid) {
  // One genre for each of the genre rules, and the fall-back.
  const char* const genres[] = {"manele",    "rock",  "news",    "pop",     "jazz",
                                "classical", "dance", "rap",     "sport",   "folk",
                                "gospel",    "kids",  "oldies",  "latin",   "chill",
                                "music",     "radio", "variety", "schlager"};
  QStringList kinds;
  for (const char* genre : genres) kinds << QString::fromStdString(radioGenreIcon(genre));
  kinds << QStringList{"trending_up", "flag",     "library_music", "lyrics",
                       "history",     "favorite", "sort",          "refresh",
                       "close",       "back",     "heart",         "heart_outline",
                       "play",        "pause",    "tune",          "fullscreen"};
  for (const QString& kind : kinds) {
    SCOPED_TRACE(kind.toStdString());
    const Ink ink = inkOf(kind);
    EXPECT_TRUE(ink.drawn);
    EXPECT_GT(ink.inside, 20);
    EXPECT_EQ(ink.outside, 0);
  }
}

TEST(RadioIconShapes, AnUnknownKindDrawsNothing) {
  for (const QString& kind : QStringList{QString(), QStringLiteral("no_such_icon")}) {
    const Ink ink = inkOf(kind);
    EXPECT_FALSE(ink.drawn);
    EXPECT_EQ(ink.inside + ink.outside, 0);
  }
}

}  // namespace
}  // namespace tarvio::radio
