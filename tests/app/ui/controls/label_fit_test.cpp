#include "ui/controls/label_fit.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

namespace tarvio::ui {
namespace {

QFont sized(int pixels, QFont::Weight weight = QFont::DemiBold) {
  QFont font;
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

double advance(const QString& text, int pixels) {
  return QFontMetricsF(sized(pixels)).horizontalAdvance(text);
}

// The widths come from the font itself, so the cases hold whatever font the machine has.
TEST(LabelFit, TheLargestSizeAtWhichTheWidestWordFits) {
  const QString longWord = QStringLiteral("Téléchargements");
  const QString twoWords = QStringLiteral("Recharger les listes");
  // Wide enough at its own size: kept, however many lines the words take.
  EXPECT_EQ(LabelFit::wordsPixelSize(longWord, sized(13), advance(longWord, 13), 11), 13);
  EXPECT_EQ(
      LabelFit::wordsPixelSize(twoWords, sized(13), advance(QStringLiteral("Recharger"), 13), 11),
      13);
  // A pixel short of it: one size down, and that size fits.
  const int smaller = LabelFit::wordsPixelSize(longWord, sized(13), advance(longWord, 13) - 1, 11);
  EXPECT_EQ(smaller, 12);
  EXPECT_LE(advance(longWord, smaller), advance(longWord, 13) - 1);
  // Never under the minimum, even when nothing fits; an unknown width changes nothing.
  EXPECT_EQ(LabelFit::wordsPixelSize(longWord, sized(13), 10, 11), 11);
  EXPECT_EQ(LabelFit::wordsPixelSize(longWord, sized(13), 0, 11), 13);
  EXPECT_EQ(LabelFit::wordsPixelSize(QString(), sized(14), 50, 11), 14);
  EXPECT_EQ(LabelFit::wordsPixelSize(longWord, sized(10), 5, 11), 10) << "never grows";
}

}  // namespace
}  // namespace tarvio::ui
