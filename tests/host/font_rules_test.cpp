#include "host/font_rules.h"

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace tarvio::host {
namespace {

// A text drawn in black on white, as the program's default font draws it.
QImage drawn(const QString& text) {
  QImage image(96, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font;
  font.setPixelSize(40);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

int inkOf(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  }
  return ink;
}

// The test main applied the rules, as the program's main does. The machine has a colour emoji
// font installed (scripts/setup puts one there): none is listed, and the marks of the program's
// texts are drawn by the outline font, not as boxes (drawing them with the colour font would
// overrun Qt's glyph buffer under the sanitizer).
TEST(FontRules, NoColourFontIsListedAndTheMarksAreDrawnByTheOutlineFont) {
  FcPattern* colour = FcPatternCreate();
  FcPatternAddBool(colour, FC_COLOR, FcTrue);
  FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* listed = FcFontList(nullptr, colour, family);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->nfont, 0);
  FcFontSetDestroy(listed);
  FcObjectSetDestroy(family);
  FcPatternDestroy(colour);
  EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")));

  for (const char32_t mark : {U'\U0001F195', U'\U0001F550', U'\U0001F3C6', U'\U0001F4FA'}) {
    SCOPED_TRACE(static_cast<unsigned>(mark));
    const QString text = QString::fromUcs4(&mark, 1);
    QTextLayout layout(text);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].rawFont().familyName(), QString::fromLatin1(FontRules::kMarksFamily));
    ASSERT_FALSE(runs[0].glyphIndexes().isEmpty());
    EXPECT_NE(runs[0].glyphIndexes()[0], 0u);
    // Drawn, and not as the box of a code point no font has.
    const QImage picture = drawn(text);
    EXPECT_GT(inkOf(picture), 40);
    EXPECT_NE(picture, drawn(QString(QChar(0x0378))));
  }
}

}  // namespace
}  // namespace tarvio::host
