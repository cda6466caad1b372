#include "shell/premium_boot_background.h"

#include <algorithm>

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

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

void PremiumBootBackground::paint(QPainter* painter) {
  const QSizeF size(width(), height());
  // The veil and the glow change only with the size, the focal point and the exit: drawn once
  // into a picture and reused while they stay.
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels = (size * dpr).toSize();
  if (m_ground.size() != pixels || m_groundFocal != m_focal || m_groundExit != m_exit) {
    m_ground = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_ground.fill(Qt::transparent);
    QPainter ground(&m_ground);
    ground.scale(dpr, dpr);
    ground.fillRect(QRectF(QPointF(0, 0), size), QColor(0x03, 0x05, 0x08, 89));
    const double side = std::min(size.width(), size.height());
    QRadialGradient glow(m_focal, glowRadius(m_exit) * side);
    QColor amber(0xF5, 0xA6, 0x23);
    amber.setAlphaF(glowAmber(m_exit));
    QColor violet(0x4A, 0x2E, 0x6E);
    violet.setAlphaF(0.08);
    glow.setColorAt(0, amber);
    glow.setColorAt(0.42, violet);
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    ground.fillRect(QRectF(QPointF(0, 0), size), glow);
    ground.end();
    m_ground.setDevicePixelRatio(dpr);
    m_groundFocal = m_focal;
    m_groundExit = m_exit;
  }
  painter->drawImage(QPointF(0, 0), m_ground);
  m_field.paint(*painter, size, m_focal, m_time, m_exit, m_progress);
}

}  // namespace tarvio::shell
