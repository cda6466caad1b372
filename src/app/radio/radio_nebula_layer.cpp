#include "radio/radio_nebula_layer.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRadialGradient>

namespace tarvio::radio {

namespace {

struct Stop {
  double at;
  QColor colour;
};

struct Gradient {
  double x;       // the centre, -1 (left) to 1 (right)
  double y;       // -1 (top) to 1 (bottom)
  double radius;  // a share of the shorter side
  std::initializer_list<Stop> stops;
};

QColor withAlpha(QRgb rgb, int alpha) {
  QColor colour = QColor::fromRgb(rgb);
  colour.setAlpha(alpha);
  return colour;
}

QColor withOpacity(QColor colour, double opacity) {
  colour.setAlphaF(static_cast<float>(opacity));
  return colour;
}

QPointF centreOf(double x, double y, double width, double height) {
  return {width / 2 * (1 + x), height / 2 * (1 + y)};
}

void fill(QPainter& p, const Gradient& g, double width, double height) {
  QRadialGradient gradient(centreOf(g.x, g.y, width, height), g.radius * std::min(width, height));
  for (const auto& stop : g.stops) gradient.setColorAt(stop.at, stop.colour);
  gradient.setSpread(QGradient::PadSpread);
  p.fillRect(QRectF(0, 0, width, height), gradient);
}

// The nebula picture, decoded once at 960 × 640 whatever the screen; none when it is missing.
const QImage& nebulaPicture() {
  static const QImage picture = [] {
    QImageReader reader(QStringLiteral(":/assets/cinema/bg_nebula.png"));
    reader.setScaledSize(QSize(960, 640));
    return reader.read();
  }();
  return picture;
}

// The picture covering the box, at 72 %, with the cheap filter.
void cover(QPainter& p, const QImage& picture, double width, double height) {
  if (picture.isNull()) return;
  const double scale = std::max(width / picture.width(), height / picture.height());
  const QSizeF size(picture.width() * scale, picture.height() * scale);
  p.save();
  p.setOpacity(0.72);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRectF(QPointF((width - size.width()) / 2, (height - size.height()) / 2), size),
              picture);
  p.restore();
}

}  // namespace

RadioNebulaLayer::RadioNebulaLayer(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setOpaquePainting(true);
}

void RadioNebulaLayer::setKind(Layer kind) {
  if (kind == m_layer) return;
  m_layer = kind;
  emit kindChanged();
  setOpaquePainting(kind == Layer::Ground);
  update();
}

void RadioNebulaLayer::setAccent(const QColor& accent) {
  if (accent == m_accent) return;
  m_accent = accent;
  emit accentChanged();
  update();
}

void RadioNebulaLayer::paint(QPainter* painter) {
  const double w = width();
  const double h = height();
  if (w <= 0 || h <= 0) return;
  QPainter& p = *painter;
  const QColor clear(0, 0, 0, 0);
  switch (m_layer) {
    case Layer::Ground:
      // The still layers in one picture: the ground, the blue and the magenta clouds, the
      // nebula picture.
      p.fillRect(QRectF(0, 0, w, h), QColor::fromRgb(0x050508));
      fill(p,
           {-0.45,
            -0.55,
            1.1,
            {{0, withAlpha(0x284A7A, 0x55)}, {0.45, withAlpha(0x1A1028, 0x33)}, {1, clear}}},
           w, h);
      fill(p,
           {0.65,
            0.35,
            0.95,
            {{0, withAlpha(0xA02848, 0x44)}, {0.5, withAlpha(0x7B2D8E, 0x22)}, {1, clear}}},
           w, h);
      cover(p, nebulaPicture(), w, h);
      // The vignette over them (under the pulse and the glow, which fade out before the edges).
      fill(p,
           {0,
            0,
            1.05,
            {{0, clear},
             {0.35, clear},
             {0.72, withAlpha(0x050810, 0x33)},
             {1, withAlpha(0x050508, 0x88)}}},
           w, h);
      break;
    // The pulse and the glow fill their own square: the item stands where its circle does.
    case Layer::Pulse:
      fill(p, {0, 0, 0.5, {{0, withOpacity(m_accent, 1)}, {1, clear}}}, w, h);
      break;
    case Layer::Glow:
      // At full strength; the item's opacity gives the level's share.
      fill(p,
           {0,
            0,
            0.5,
            {{0, withOpacity(m_accent, 0.5)},
             {0.45, withOpacity(QColor::fromRgb(0xF5A623), 0.18)},
             {1, clear}}},
           w, h);
      break;
  }
}

}  // namespace tarvio::radio
