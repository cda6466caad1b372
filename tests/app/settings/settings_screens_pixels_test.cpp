// The legal, profile and app-information pages as the program draws them under X, signed in to
// the loopback panel through tools/shot on their routes: the titles, the focused row's ring and
// the account's green status must be where they belong, so an empty or wrong page fails. The PNGs
// stay in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }
// The theme's primary red: the focus ring and the update panel's title.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }
// The account card's "Active".
bool green(QColor c) { return c.green() > 180 && c.red() < 150 && c.blue() > 100; }

TEST(SettingsScreensPixels, EachPageShowsItsTitleAndFocus) {
  struct Page {
    const char* route;
    const char* png;
    std::vector<tarvio::test::PixelPart> parts;
  };
  const Page pages[] = {
      {"/settings/legal",
       "legal.png",
       {{"the title", QRect(50, 98, 90, 32), bright, 150},
        {"the ring around the first row", QRect(32, 144, 720, 6), red, 800}}},
      {"/settings/legal/eula",
       "legal_eula.png",
       {{"the heading", QRect(16, 162, 500, 36), bright, 600},
        {"the text", QRect(16, 340, 900, 100), [](QColor c) { return c.lightness() > 110; }, 500}}},
      {"/profile",
       "profile.png",
       {{"the title", QRect(20, 98, 110, 30), bright, 150},
        {"the ring around the sign-out", QRect(540, 396, 200, 6), red, 300},
        {"the status in green", QRect(880, 196, 70, 22), green, 60}}},
      {"/diagnostics",
       "diagnostics.png",
       {{"the title", QRect(20, 98, 250, 30), bright, 300},
        {"the update panel's title", QRect(14, 282, 100, 20), red, 100}}},
  };
  for (const Page& page : pages) {
    const QString out = QDir::current().absoluteFilePath(QString::fromLatin1(page.png));
    std::string error;
    // The classic look (a build before the cinematic chrome), which these checks read.
    const QImage image = tarvio::test::runShot(
        QStringLiteral(TARVIO_SHOT_PATH),
        {"--signed-in", "--app-version", "30.0", "--route", page.route, "--settle", "800"}, out,
        &error);
    ASSERT_FALSE(image.isNull()) << page.route << ": " << error;
    for (const tarvio::test::PixelPart& part : page.parts) {
      EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast)
          << page.route << ": " << part.what;
    }
  }
}

}  // namespace
