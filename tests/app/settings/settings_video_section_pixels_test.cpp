// The video pipeline block as the program draws it under X, signed in to the test panel through
// tools/shot: the title, the five rows' titles and the pipeline placeholder must be where they
// belong, so an empty or wrong view fails. The PNG stays in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }

TEST(SettingsVideoSectionPixels, TitleRowsAndPipelineInfoShow) {
  const QString out = QDir::current().absoluteFilePath(QStringLiteral("video_section.png"));
  std::string error;
  const QImage image = tarvio::test::runShot(
      QStringLiteral(TARVIO_SHOT_PATH),
      {"--scene", "video-section", "--size", "1280x800", "--settle", "500"}, out, &error);
  ASSERT_FALSE(image.isNull()) << error;
  struct Part {
    const char* what;
    QRect rect;
    int atLeast;
  };
  const Part parts[] = {
      {"the title", QRect(32, 32, 60, 20), 120},
      {"the decoder row", QRect(48, 90, 70, 16), 60},
      {"the HDR row", QRect(48, 226, 40, 16), 40},
      {"the display refresh row", QRect(48, 362, 120, 16), 80},
      {"the pipeline title", QRect(32, 428, 110, 16), 80},
      {"the refresh row", QRect(80, 524, 170, 18), 100},
  };
  for (const Part& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, bright), part.atLeast) << part.what;
  }
  EXPECT_EQ(countPixels(image, QRect(40, 600, 1200, 150), bright), 0) << "nothing below the block";
}

}  // namespace
