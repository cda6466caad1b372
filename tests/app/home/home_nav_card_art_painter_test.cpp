/*
 * Paints each kind's card art into a plain image and judges it by its pixels, with no window
 * needed. A white ground brings out the dark shade, while a black one hides it and leaves only the
 * art. The last test compares the colour table that supplies the art's accent with fixed values.
 */
#include "home/home_nav_card_art_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "shell/home_nav_card_theme_data.h"

namespace tarvio::home {
namespace {

using shell::HomeNavCardKind;
using shell::HomeNavCardThemeData;

// Both painter tests loop over this list, so a kind is checked only if it stands here.
constexpr HomeNavCardKind kKinds[] = {HomeNavCardKind::liveTv,   HomeNavCardKind::movies,
                                      HomeNavCardKind::series,   HomeNavCardKind::radio,
                                      HomeNavCardKind::replayTv, HomeNavCardKind::sport};

// Fills the ground first and paints over it, with the accent the theme holds for the same kind.
QImage artOn(HomeNavCardKind kind, QColor ground, QSize size = QSize(400, 120)) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(ground);
  QPainter painter(&image);
  HomeNavCardArtPainter::paint(painter, QSizeF(size), kind,
                               HomeNavCardThemeData::forKind(kind).accent);
  return image;
}

TEST(HomeNavCardArtPainter, TheDarkGradientCoversTheWholeCardOfEveryKind) {
  for (HomeNavCardKind kind : kKinds) {
    const QImage image = artOn(kind, Qt::white);
    // Every corner is darkened, the bottom more than the top: 5 % and 35 % black over white.
    const int top = image.pixelColor(1, 0).red();
    const int bottom = image.pixelColor(1, 119).red();
    // Over white, 5 % black leaves 255 * 0.95 = 242.25, so 241 to 244 pass. 35 % leaves 165.75, so
    // 163 to 168 pass.
    EXPECT_NEAR(top, 255 * 0.95, 2) << static_cast<int>(kind);
    EXPECT_NEAR(bottom, 255 * 0.65, 3) << static_cast<int>(kind);
    // The right corners have looser bounds, as the art is drawn on that side and may change their
    // colour.
    EXPECT_LT(image.pixelColor(398, 119).red(), 200) << static_cast<int>(kind);
    EXPECT_LT(image.pixelColor(398, 1).red(), 255) << static_cast<int>(kind);
  }
}

TEST(HomeNavCardArtPainter, EachKindDrawsItsOwnArtInTheRightHalfOnly) {
  QList<QImage> seen;
  for (HomeNavCardKind kind : kKinds) {
    const QImage image = artOn(kind, Qt::black);
    // Over black the shade is invisible: only the art lights pixels, none in the left 45 % (the
    // live card's widest circle reaches to a fifth of the width).
    const double edge = kind == HomeNavCardKind::liveTv ? 0.18 : 0.45;
    // At a width of 400 the border lies at x = 180, or at 72 for the live card. Lit pixels before
    // it count as left, the others as right.
    int left = 0;
    int right = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const bool lit = image.pixelColor(x, y).lightness() > 0;
        (x < edge * image.width() ? left : right) += lit ? 1 : 0;
      }
    }
    EXPECT_EQ(left, 0) << static_cast<int>(kind);
    EXPECT_GT(right, 200) << static_cast<int>(kind);
    // Each image is compared with those already kept, so every pair of kinds is compared once.
    for (const QImage& other : seen) EXPECT_NE(image, other) << static_cast<int>(kind);
    seen.push_back(image);
  }
}

TEST(HomeNavCardThemeData, EachKindHasItsLookAndTheRailSharesTheAccents) {
  struct Case {
    HomeNavCardKind kind;
    QRgb first;
    QRgb accent;
  };
  // The colours are written as alpha, red, green and blue, each fully opaque. Only the gradient's
  // first colour is compared, beside the accent.
  const Case cases[] = {{HomeNavCardKind::liveTv, 0xFF0B1220u, 0xFF60A5FAu},
                        {HomeNavCardKind::movies, 0xFF120818u, 0xFFC4B5FDu},
                        {HomeNavCardKind::series, 0xFF071018u, 0xFF93C5FDu},
                        {HomeNavCardKind::radio, 0xFF041510u, 0xFF6EE7B7u},
                        {HomeNavCardKind::replayTv, 0xFF1A0A06u, 0xFFFDBA74u},
                        {HomeNavCardKind::sport, 0xFF0A1A0Fu, 0xFF86EFACu}};
  for (const Case& c : cases) {
    const auto& theme = HomeNavCardThemeData::forKind(c.kind);
    EXPECT_EQ(theme.kind, c.kind);
    EXPECT_EQ(theme.gradient[0].rgba(), c.first);
    EXPECT_EQ(theme.accent.rgba(), c.accent);
    // The rail gets its accent through another function, and comparing it with the same constant
    // keeps the two in step.
    EXPECT_EQ(shell::homeNavAccent(&c.kind).rgba(), c.accent);
  }
}

}  // namespace
}  // namespace tarvio::home
