/*
 * Draws a square picture on a transparent ground, with the mark on top and the word below. The
 * letters start as centre lines, are stroked into outlines, cut at the cap lines, joined into one
 * path and scaled to the height of the given box. Painting goes from back to front: mark, blurred
 * shadow, gold fill, thin light edge. Positions and widths are fractions of the side, so the
 * picture keeps its proportions at any size.
 */
#include "brand_picture.h"

#include <algorithm>
#include <vector>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

#include "shell/saturn_brand_painter.h"
#include "shell/soft_blur.h"

namespace tarvio::tools {
namespace {

// Letters on a 60-unit cap height with 11-unit strokes; each returns its centre lines and width.
constexpr double kCap = 60;
constexpr double kStroke = 11;
// A centre line this far inside an edge puts the stroke's side on that edge: the bar of the T
// covers 0 to 11.
constexpr double kHalf = kStroke / 2;
constexpr double kGap = 17;

// The width is the letter's own advance; the gap to the next one is added in wordmark().
struct Letter {
  QPainterPath lines;
  double width;
};

Letter letterT() {
  QPainterPath p;
  p.moveTo(0, kHalf);
  p.lineTo(46, kHalf);
  p.moveTo(23, kHalf);
  p.lineTo(23, kCap);
  return {p, 46};
}

Letter letterA() {
  QPainterPath p;
  // The feet end 8 units below the cap height, because a flat cap on a slanted line is itself
  // slanted; the overshoot is cut off level in wordmark().
  p.moveTo(kHalf - 2, kCap + 8);
  p.lineTo(26, kHalf);
  p.lineTo(52 - kHalf + 2, kCap + 8);
  p.moveTo(13, 43);
  p.lineTo(39, 43);
  return {p, 52};
}

Letter letterR() {
  QPainterPath p;
  p.moveTo(kHalf, kCap);
  p.lineTo(kHalf, kHalf);
  p.lineTo(26, kHalf);
  // The bowl is a half circle 29 units across: it starts at the top (26, 5.5), and the negative
  // sweep takes it clockwise round the right side to (26, 34.5).
  p.arcTo(QRectF(26 - 14.5, kHalf, 29, 29), 90, -180);
  p.lineTo(kHalf, kHalf + 29);
  p.moveTo(24, kHalf + 29);
  p.lineTo(44 - kHalf + 2, kCap + 4);
  return {p, 44};
}

Letter letterV() {
  QPainterPath p;
  p.moveTo(kHalf - 2, -8);
  p.lineTo(26, kCap - kHalf);
  p.lineTo(52 - kHalf + 2, -8);
  return {p, 52};
}

Letter letterI() {
  QPainterPath p;
  p.moveTo(kHalf, 0);
  p.lineTo(kHalf, kCap);
  return {p, kStroke};
}

Letter letterO() {
  QPainterPath p;
  // Inset by half a stroke on each side, so that the outer edge measures 54 by 60.
  p.addEllipse(QRectF(kHalf, kHalf, 54 - kStroke, kCap - kStroke));
  return {p, 54};
}

}  // namespace

QPainterPath wordmark(const QRectF& box) {
  const std::vector<Letter> letters = {letterT(), letterA(), letterR(),
                                       letterV(), letterI(), letterO()};
  QPainterPathStroker stroker;
  stroker.setWidth(kStroke);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::MiterJoin);
  stroker.setMiterLimit(3);
  QPainterPath cap;
  // Wide enough for the whole word, which spans 344 units from 0.
  cap.addRect(QRectF(-20, 0, 1000, kCap));
  QPainterPath word;
  double x = 0;
  for (const Letter& letter : letters) {
    // Slanted strokes run past the cap lines and are cut flat there.
    word = word.united(
        stroker.createStroke(letter.lines.translated(x, 0)).intersected(cap.translated(0, 0)));
    x += letter.width + kGap;
  }
  // The loop also adds a gap after the last letter, which must not count when centring: 361 - 17 =
  // 344.
  const double width = x - kGap;
  const double scale = box.height() / kCap;
  QTransform fit;
  // Points are scaled first and moved second, the reverse of the call order. Only the box's height
  // sets the scale; the width just centres the word and does not limit it.
  fit.translate(box.center().x() - width * scale / 2, box.top());
  fit.scale(scale, scale);
  return fit.map(word.simplified());
}

QImage drawBrandPicture(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const double s = size;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The mark: its box 1.42 wide per 1 high, across the top of the square.
  const double markWidth = 0.96 * s;
  const QRectF mark((s - markWidth) / 2, 0.04 * s, markWidth,
                    markWidth / shell::SaturnBrandPainter::kWidthPerHeight);
  shell::SaturnBrandPainter::paint(p, mark, true);
  // The wordmark under it, with a soft shadow to lift it from any ground.
  const QRectF line(0, 0.76 * s, s, 0.13 * s);
  const QPainterPath word = wordmark(line);
  // The shadow gets an image of its own, so that the blur leaves the mark sharp.
  QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
  shadow.fill(Qt::transparent);
  {
    // The inner block ends this painter before the image is read for blurring.
    QPainter q(&shadow);
    q.setRenderHint(QPainter::Antialiasing);
    q.translate(0, 0.008 * s);
    q.fillPath(word, QColor(0, 0, 0, 150));
  }
  p.drawImage(0, 0, shell::softBlur(shadow, 0.012 * s));
  QLinearGradient gold(line.topLeft(), line.bottomLeft());
  gold.setColorAt(0, QColor(0xFF, 0xF0, 0xD0));
  gold.setColorAt(0.45, QColor(0xE8, 0xC0, 0x78));
  gold.setColorAt(1, QColor(0xB8, 0x76, 0x32));
  p.fillPath(word, gold);
  // The pen is centred on the outline, so half of its width falls outside the letters.
  p.setPen(QPen(QColor(0xFF, 0xF0, 0xD0, 90), 0.004 * s));
  p.drawPath(word);
  return image;
}

}  // namespace tarvio::tools
