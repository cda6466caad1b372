/*
 * Shrinks a label's font one pixel at a time until each of its words fits the line.
 */
#include "ui/controls/label_fit.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QRegularExpression>

namespace tarvio::ui {

int LabelFit::wordsPixelSize(const QString& text, const QFont& font, double width, int minimum) {
  // pixelSize() is -1 for a font set in points; its rounded point size is used instead.
  const int own = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF());
  if (width <= 0) return own;
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
  for (int size = own; size > minimum; --size) {
    QFont sized = font;
    sized.setPixelSize(size);
    const QFontMetricsF metrics(sized);
    bool fits = true;
    for (const QString& word : words) fits = fits && metrics.horizontalAdvance(word) <= width;
    if (fits) return size;
  }
  // A font already smaller than the minimum keeps its size.
  return std::min(own, minimum);
}

}  // namespace tarvio::ui
