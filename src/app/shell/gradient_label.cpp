/*
 * Draws a line of text filled with a left-to-right gradient, over an optional blurred glow of the
 * same letters. Each setter that changes a value goes through relayout, which sizes the item to
 * the text plus room for the glow and asks for a repaint. paint places the text by the same
 * padding, so the two must agree on it.
 */
#include "shell/gradient_label.h"

#include <cmath>

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include "shell/soft_blur.h"

namespace tarvio::shell {

GradientLabel::GradientLabel(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  relayout();
}

QFont GradientLabel::font() const {
  QFont f;
  // QFont takes whole pixel sizes above zero, so 13.6 becomes 14 and 0 becomes 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(m_pixelSize))));
  f.setWeight(static_cast<QFont::Weight>(m_weight));
  f.setLetterSpacing(QFont::AbsoluteSpacing, m_spacing);
  return f;
}

void GradientLabel::relayout() {
  const QFontMetricsF metrics(font());
  // Room for the glow on every side.
  const double pad = 2 * m_glowBlur;
  // A glow blur of 4 gives a pad of 8, so the item is 16 wider and higher than its text.
  setImplicitWidth(metrics.horizontalAdvance(m_text) + 2 * pad);
  setImplicitHeight(metrics.height() + 2 * pad);
  emit lookChanged();
  update();
}

void GradientLabel::setText(const QString& t) {
  if (t == m_text) return;
  m_text = t;
  relayout();
}
void GradientLabel::setPixelSize(double s) {
  if (s == m_pixelSize) return;
  m_pixelSize = s;
  relayout();
}
void GradientLabel::setLetterSpacing(double s) {
  if (s == m_spacing) return;
  m_spacing = s;
  relayout();
}
void GradientLabel::setWeight(int w) {
  if (w == m_weight) return;
  m_weight = w;
  relayout();
}
void GradientLabel::setColors(const QList<QColor>& c) {
  if (c == m_colors) return;
  m_colors = c;
  relayout();
}
void GradientLabel::setGlowColor(const QColor& c) {
  if (c == m_glow) return;
  m_glow = c;
  relayout();
}
void GradientLabel::setGlowBlur(double b) {
  if (b == m_glowBlur) return;
  m_glowBlur = b;
  relayout();
}

void GradientLabel::paint(QPainter* painter) {
  if (m_text.isEmpty() || m_colors.isEmpty()) return;
  const QFont f = font();
  const QFontMetricsF metrics(f);
  const double pad = 2 * m_glowBlur;
  QPainterPath path;
  // addText places the baseline, not the top, hence the added ascent.
  path.addText(QPointF(pad, pad + metrics.ascent()), f, m_text);
  painter->setRenderHint(QPainter::Antialiasing);
  if (m_glow.alpha() > 0 && m_glowBlur > 0) {
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Made in device pixels, with the blur scaled alike, so the glow is not stretched on a dense
    // screen.
    QImage glow((QSizeF(width(), height()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (!glow.isNull()) {
      glow.fill(Qt::transparent);
      QPainter gp(&glow);
      gp.setRenderHint(QPainter::Antialiasing);
      gp.scale(dpr, dpr);
      gp.fillPath(path, m_glow);
      // The painter must let go of the image before it is blurred and replaced.
      gp.end();
      glow = softBlur(glow, sigmaOfBlurRadius(m_glowBlur) * dpr);
      glow.setDevicePixelRatio(dpr);
      painter->drawImage(QPointF(0, 0), glow);
    }
  }
  // The gradient spans the letters themselves, not the padded item, so the end colours fall on the
  // text.
  const QRectF extent = path.boundingRect();
  QLinearGradient fill(extent.topLeft(), extent.topRight());
  const auto count = m_colors.size();
  for (qsizetype i = 0; i < count; ++i) {
    // Three colours sit at 0, 0.5 and 1. A single colour is set at 0, which avoids dividing by
    // zero.
    fill.setColorAt(count == 1 ? 0 : static_cast<double>(i) / static_cast<double>(count - 1),
                    m_colors[i]);
  }
  painter->fillPath(path, fill);
}

}  // namespace tarvio::shell
