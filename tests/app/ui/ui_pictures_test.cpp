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
      {":/assets/branding/logo_tarvio.png", 256, 256, true},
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

// The splash's logo: the gold planet mark across the top and the wordmark's six letters in a
// band under it, with clear gaps between them.
TEST(UiPictures, TheLogoHoldsThePlanetOverTheWordmark) {
  const QImage logo(QStringLiteral(":/assets/branding/logo_tarvio.png"));
  ASSERT_FALSE(logo.isNull());
  const int s = logo.width();
  ASSERT_EQ(logo.height(), s);
  const auto gold = [](QColor c) {
    return c.alpha() > 200 && c.hsvHue() >= 20 && c.hsvHue() <= 50 && c.hsvSaturation() > 60;
  };
  int planet = 0;
  for (int y = s / 8; y < s * 5 / 8; y += 2) {
    for (int x = s / 4; x < s * 3 / 4; x += 2) planet += gold(logo.pixelColor(x, y));
  }
  EXPECT_GT(planet, s * s / 80) << "no planet";
  // Columns across the wordmark's band: inked runs are the letters (the R's bowl and leg join
  // it into one run, the O's ring too), so six letters give six runs.
  const int top = s * 76 / 100;
  const int bottom = s * 89 / 100;
  int runs = 0;
  bool inked = false;
  for (int x = 0; x < s; ++x) {
    bool any = false;
    for (int y = top; y < bottom && !any; ++y) any = logo.pixelColor(x, y).alpha() > 160;
    if (any && !inked) ++runs;
    inked = any;
  }
  EXPECT_EQ(runs, 6);
  // Nothing drawn between the planet's ring and the letters' top edge at the sides.
  EXPECT_EQ(logo.pixelColor(4, s * 74 / 100).alpha(), 0);
}

}  // namespace
