// The interface language grid as the program draws it under X, signed in to the test panel
// through tools/shot: the heading, the current language's cell with its border and check mark,
// and the other cells' names must be where they belong, so an empty or wrong view fails. The PNG
// stays in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }
// The theme's primary red: the heading, the current cell's border and its check mark.
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

TEST(UiLanguagePickerPixels, HeadingCurrentCellAndNamesShow) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("language_grid.png"));
  std::string error;
  const QImage image = tarvio::test::runShot(
      QStringLiteral(TARVIO_SHOT_PATH),
      {"--scene", "language-grid", "--size", "1280x800", "--settle", "500"}, out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  const tarvio::test::PixelPart parts[] = {
      {"the heading", QRect(32, 32, 160, 22), red, 150},
      {"the current cell's top border", QRect(40, 64, 380, 3), red, 600},
      {"the check mark", QRect(395, 115, 20, 22), red, 20},
      {"the first name", QRect(80, 117, 70, 20), bright, 80},
      {"the last cell's name", QRect(897, 521, 70, 20), bright, 80},
  };
  for (const tarvio::test::PixelPart& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.match), part.atLeast) << part.what;
  }
  EXPECT_EQ(countPixels(image, QRect(850, 64, 390, 3), red), 0) << "another cell has no red border";
}

}  // namespace
