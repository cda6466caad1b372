#include "shell/premium_boot_background.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QTransform>

namespace tarvio::shell {

PremiumBootBackground::PremiumBootBackground(QQuickItem* parent) : QQuickPaintedItem(parent) {
  m_clock.start();
  m_ticker.setInterval(16);
  connect(&m_ticker, &QTimer::timeout, this,
          [this] { tick(static_cast<double>(m_clock.elapsed()) / 1000.0); });
  m_ticker.start();
}

void PremiumBootBackground::setExitProgress(double v) {
  if (v == m_exit) return;
  m_exit = v;
  emit changed();
  update();
}

void PremiumBootBackground::setProgress(double v) {
  if (v == m_progress) return;
  m_progress = v;
  emit changed();
  update();
}

void PremiumBootBackground::setFocalPoint(QPointF v) {
  if (v == m_focal) return;
  m_focal = v;
  emit changed();
  update();
}

void PremiumBootBackground::tick(double elapsedSeconds) {
  const double dt = elapsedSeconds - m_lastElapsed;
  m_lastElapsed = elapsedSeconds;
  if (dt <= 0 || dt >= kLongestStep) return;
  m_time += dt;
  emit changed();
  update();
}

void PremiumBootBackground::paintGround(QPainter& painter, const QSizeF& size, QPointF focal,
                                        double exit) {
  // The veil and the glow in one pass: each stop of the glow laid over the veil, so past the
  // glow's edge the fill is the veil itself.
  const QColor veil(0x03, 0x05, 0x08, 89);
  const double side = std::min(size.width(), size.height());
  QColor amber(0xF5, 0xA6, 0x23);
  amber.setAlphaF(glowAmber(exit));
  QColor violet(0x4A, 0x2E, 0x6E);
  violet.setAlphaF(0.08);
  QRadialGradient glow(focal, std::max(1.0, glowRadius(exit) * side));
  glow.setColorAt(0, over(amber, veil));
  glow.setColorAt(0.42, over(violet, veil));
  glow.setColorAt(1, veil);
  painter.fillRect(QRectF(QPointF(0, 0), size), glow);
}

QColor PremiumBootBackground::over(const QColor& top, const QColor& bottom) {
  const double a = top.alphaF() + bottom.alphaF() * (1 - top.alphaF());
  if (a <= 0) return QColor(0, 0, 0, 0);
  const auto mix = [&](double t, double b) {
    return (t * top.alphaF() + b * bottom.alphaF() * (1 - top.alphaF())) / a;
  };
  return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                          mix(top.blueF(), bottom.blueF()), a);
}

void PremiumBootBackground::paint(QPainter* painter) {
  const QSizeF size(width(), height());
  // The veil and glow change only with the size, the focal point and the exit. While one of
  // them moves (the exit) they are filled straight in; once they hold for a frame they are kept
  // in a picture, which is cheaper to lay down than the gradient.
  const QTransform& device = painter->deviceTransform();
  const double scale = std::hypot(device.m11(), device.m12());
  const QSize pixels = (size * scale).toSize();
  const GroundKey key{pixels, m_focal, m_exit};
  if (!(m_groundKey == key) || m_ground.isNull()) {
    if (m_lastGroundKey == key && !pixels.isEmpty()) {
      m_ground = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      QPainter ground(&m_ground);
      ground.setCompositionMode(QPainter::CompositionMode_Source);
      ground.scale(scale, scale);
      paintGround(ground, size, m_focal, m_exit);
      ground.end();
      m_ground.setDevicePixelRatio(scale);
      m_groundKey = key;
    } else {
      m_ground = QImage();
    }
  }
  m_lastGroundKey = key;
  if (m_ground.isNull()) {
    paintGround(*painter, size, m_focal, m_exit);
  } else {
    painter->drawImage(QPointF(0, 0), m_ground);
  }
  m_field.paint(*painter, size, m_focal, m_time, m_exit, m_progress);
}

}  // namespace tarvio::shell
