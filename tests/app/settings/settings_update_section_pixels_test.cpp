// The update block and its dialog as the program draws them under X over a loopback update
// server, through tools/shot: the accent rollback line, the check row, the channel mark and the
// catalogue's "Revert to" row; then the dialog's headline, version line and download button. An
// empty or wrong view fails. The PNGs stay in the build folder.
#include <initializer_list>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "support/quick/shot_run.h"

namespace {

using tarvio::test::countPixels;

bool bright(QColor c) { return c.lightness() > 170; }
bool red(QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

struct Part {
  const char* what;
  QRect rect;
  bool (*test)(QColor);
  int atLeast;
};

void expectParts(const QImage& image, std::initializer_list<Part> parts) {
  for (const Part& part : parts) {
    EXPECT_GE(countPixels(image, part.rect, part.test), part.atLeast) << part.what;
  }
}

QImage shot(const char* scene, std::string* error) {
  const QString out =
      QDir::current().absoluteFilePath(QString::fromLatin1(scene) + QStringLiteral(".png"));
  return tarvio::test::runShot(QStringLiteral(TARVIO_SHOT_PATH),
                               {"--scene", scene, "--size", "1280x900", "--settle", "300"}, out,
                               error);
}

TEST(SettingsUpdateSectionPixels, LinesRowsAndTheCatalogueChoiceShow) {
  std::string error;
  const QImage image = shot("settings-update", &error);
  ASSERT_FALSE(image.isNull()) << error;
  expectParts(image,
              {
                  {"the header title", QRect(78, 48, 200, 20), red, 120},
                  {"the rollback line in the accent colour", QRect(48, 142, 240, 16), red, 80},
                  {"the check row's title", QRect(80, 186, 150, 18), bright, 80},
                  {"the stable channel's mark", QRect(1210, 433, 24, 24), red, 40},
                  {"the catalogue's Revert to row", QRect(80, 564, 170, 18), bright, 80},
              });
  EXPECT_EQ(countPixels(image, QRect(40, 640, 1200, 240), bright), 0) << "nothing below the block";
}

TEST(SettingsUpdateSectionPixels, TheUpdateDialogShowsOverTheBlock) {
  std::string error;
  const QImage image = shot("update-dialog", &error);
  ASSERT_FALSE(image.isNull()) << error;
  expectParts(image,
              {
                  {"the headline", QRect(348, 352, 300, 30), bright, 150},
                  {"the version line in the accent colour", QRect(348, 390, 160, 20), red, 60},
                  {"the download button", QRect(352, 504, 246, 40), red, 3000},
                  {"the later button", QRect(622, 504, 136, 40), red, 1500},
              });
}

}  // namespace
