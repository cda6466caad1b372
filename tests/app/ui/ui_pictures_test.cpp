// The pictures the UI module carries, as the program reads them from its resources: drawn by
// tools/ui_assets, each must be there, large enough and actually drawn (not one flat colour).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

namespace {

struct Picture {
  const char* path;
  int minWidth;
  int minHeight;
  bool transparentCorners;  // an icon on a transparent ground
};

TEST(UiPictures, EachIsThereLargeEnoughAndDrawn) {
  const Picture pictures[] = {
      {":/assets/cinema/bg_nebula.png", 1280, 720, false},
      {":/assets/ui/rail/sport_ball.png", 48, 48, true},
      {":/assets/ui/rail/radio_vintage.png", 48, 48, true},
  };
  for (const Picture& p : pictures) {
    const QImage image(QString::fromLatin1(p.path));
    ASSERT_FALSE(image.isNull()) << p.path;
    EXPECT_GE(image.width(), p.minWidth) << p.path;
    EXPECT_GE(image.height(), p.minHeight) << p.path;
    int coloured = 0, bright = 0;
    for (int y = 0; y < image.height(); y += 3) {
      for (int x = 0; x < image.width(); x += 3) {
        const QColor c = image.pixelColor(x, y);
        if (c.alpha() < 128) continue;
        if (c.lightness() > 200) ++bright;
        if (c.hsvSaturation() > 60 && c.value() > 40) ++coloured;
      }
    }
    EXPECT_GT(bright, 0) << p.path << ": nothing light drawn";
    EXPECT_GT(coloured, 20) << p.path << ": no colour";
    if (p.transparentCorners) {
      EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << p.path;
      EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0) << p.path;
    }
  }
  // The nebula is a dark ground for text: most of it stays dim.
  const QImage nebula(QStringLiteral(":/assets/cinema/bg_nebula.png"));
  int dim = 0, total = 0;
  for (int y = 0; y < nebula.height(); y += 7) {
    for (int x = 0; x < nebula.width(); x += 7, ++total) {
      if (nebula.pixelColor(x, y).lightness() < 90) ++dim;
    }
  }
  EXPECT_GT(dim, total * 9 / 10);
}

}  // namespace
