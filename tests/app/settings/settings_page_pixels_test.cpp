// The settings page ("/settings") as the program draws it under X, signed in to the test panel
// through tools/shot: opened plain, the first chip carries the focus ring over the update block;
// opened on "?section=cache", the cache title and the focused drop-cache row stand near the
// top; opened on "?section=network", the User-Agent rows with the Auto row marked. An empty or
// wrong page fails. The PNGs stay in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }
// The focus ring and the update header's title: the theme's primary red.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }
bool orange(QColor c) {
  return c.red() > 180 && c.green() > 90 && c.green() < 200 && c.blue() < 90;
}

QImage shot(const char* location, const char* file, std::string* error) {
  // The classic look (a build before the cinematic chrome), which these checks read.
  return tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                               {"--signed-in", "--app-version", "30.0", "--route", location,
                                "--size", "1280x720", "--settle", "2000"},
                               QDir::current().absoluteFilePath(QString::fromLatin1(file)), error);
}

TEST(SettingsPagePixels, TheChipsAndADeepLinkedSection) {
  std::string error;
  const QImage plain = shot("/settings", "settings_page.png", &error);
  ASSERT_FALSE(plain.isNull()) << error;
  const tarvio::test::PixelPart plainParts[] = {
      {"the first chip's focus ring", QRect(22, 100, 126, 48), red, 200},
      {"the chip labels", QRect(160, 110, 600, 26), bright, 400},
      {"the update block's title", QRect(24, 176, 120, 22), bright, 80},
  };
  for (const tarvio::test::PixelPart& part : plainParts) {
    EXPECT_GE(countPixels(plain, part.rect, part.match), part.atLeast) << part.what;
  }

  const QImage cache = shot("/settings?section=cache", "settings_page_cache.png", &error);
  ASSERT_FALSE(cache.isNull()) << error;
  const tarvio::test::PixelPart cacheParts[] = {
      {"the cache title near the top", QRect(24, 90, 200, 100), bright, 80},
      {"the drop-cache row's ring", QRect(20, 90, 970, 200), red, 600},
      {"the sweep mark in orange", QRect(34, 90, 36, 200), orange, 10},
  };
  for (const tarvio::test::PixelPart& part : cacheParts) {
    EXPECT_GE(countPixels(cache, part.rect, part.match), part.atLeast) << part.what;
  }
  EXPECT_EQ(countPixels(cache, QRect(22, 100, 126, 48), red), 0) << "the chips scrolled away";
}

}  // namespace

// "?section=network": the focused Auto row with its filled mark near the top, the other four
// marks empty, the information line with the automatic User-Agent above them.
TEST(SettingsPagePixels, TheNetworkRowsMarkTheAutomaticUserAgent) {
  std::string error;
  const QImage page = shot("/settings?section=network", "settings_page_network.png", &error);
  ASSERT_FALSE(page.isNull()) << error;
  // The marks at the right end of the 960-wide rows, 68 apart, the Auto row's first.
  EXPECT_GE(countPixels(page, QRect(951, 313, 13, 13), red), 40) << "the Auto row's filled mark";
  for (const int y : {381, 449, 517, 585}) {
    EXPECT_EQ(countPixels(page, QRect(951, y, 13, 13), red), 0) << "an empty mark at " << y;
  }
  EXPECT_GE(countPixels(page, QRect(24, 80, 700, 640), bright), 800) << "the rows' titles";
}
