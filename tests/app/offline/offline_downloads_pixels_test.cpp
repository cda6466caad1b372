// The downloads page as the program draws it under X through tools/shot, with a running, a saved
// and a failed item: the title, the ring on the focused first switch, the section titles and the
// running item's bar must be where they belong, so an empty or wrong page fails. The PNG stays
// in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

bool bright(QColor c) { return c.lightness() > 170; }
// The theme's primary red: the ring, the switches' tracks, the bar and the chosen chips.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

TEST(OfflineDownloadsPixels, TitleFocusedSwitchSectionsAndBarShow) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("offline_downloads.png"));
  std::string error;
  // The classic look (a build before the cinematic chrome), which these checks read.
  const QImage image = tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                                             {"--scene", "offline-downloads", "--app-version",
                                              "30.0", "--size", "1280x800", "--settle", "800"},
                                             out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  const tarvio::test::PixelPart parts[] = {
      {"the title", QRect(16, 95, 200, 28), bright, 300},
      {"the ring around the focused Wi-Fi switch", QRect(40, 204, 1200, 6), red, 1500},
      {"the section \"În curs\"", QRect(16, 495, 70, 24), bright, 100},
      {"the running item's bar", QRect(100, 579, 390, 4), red, 600},
      {"the section \"Salvate\"", QRect(16, 628, 80, 24), bright, 100},
  };
  for (const auto& part : parts) {
    EXPECT_GE(tarvio::test::countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
  EXPECT_EQ(tarvio::test::countPixels(image, QRect(520, 579, 600, 4), red), 0)
      << "the bar stops at 38 %";
}

}  // namespace
