// The backup page as the program draws it under X, signed in to the loopback panel through
// tools/shot after an export and a failed import: the title, the focused sync switch, the sync,
// export and import buttons, the exported path and the error must be where they belong, so an
// empty or wrong page fails. The PNG stays in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }
// The theme's primary red: the filled buttons.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }
// The error text's pale red (the buttons' red is far darker in green and blue).
bool errorColour(QColor c) {
  return c.red() > 170 && c.green() > 80 && c.green() < 165 && c.blue() > 70 && c.blue() < 155 &&
         c.red() - c.green() > 60;
}

TEST(BackupScreenPixels, TitleButtonsPathAndErrorShow) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("backup.png"));
  std::string error;
  // The classic look (a build before the cinematic chrome), which these checks read.
  const QImage image = tarvio::test::runShot(
      QStringLiteral(TARVIO_SHOT_PATH),
      {"--scene", "backup", "--app-version", "30.0", "--settle", "800"}, out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  const tarvio::test::PixelPart parts[] = {
      {"the title", QRect(56, 100, 220, 28), bright, 300},
      {"the focused sync switch's ring", QRect(30, 210, 724, 68), red, 600},
      {"the sync button", QRect(40, 322, 220, 40), red, 3000},
      {"the export button", QRect(40, 430, 220, 40), red, 3000},
      {"the exported path", QRect(32, 502, 290, 18), bright, 150},
      {"the import button", QRect(40, 618, 220, 40), red, 3000},
      {"the error", QRect(32, 672, 410, 18), errorColour, 100},
  };
  for (const auto& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
}

}  // namespace
