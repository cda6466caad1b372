#include "shell/still_picture.h"

#include <algorithm>

#include <QPainter>

namespace tarvio::shell {

StillPicture::StillPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

void StillPicture::setSource(const QString& source) {
  if (source == m_source) return;
  m_source = source;
  // Only our own resources: "qrc:/x" is read as ":/x".
  const QString path = source.startsWith(QStringLiteral("qrc:")) ? source.mid(3) : QString();
  m_image = path.isEmpty() ? QImage() : QImage(path);
  emit sourceChanged();
  update();
}

void StillPicture::setCrop(bool crop) {
  if (crop == m_crop) return;
  m_crop = crop;
  emit cropChanged();
  update();
}

void StillPicture::paint(QPainter* painter) {
  if (m_image.isNull() || width() <= 0 || height() <= 0) return;
  const double sx = width() / m_image.width();
  const double sy = height() / m_image.height();
  const double scale = m_crop ? std::max(sx, sy) : std::min(sx, sy);
  const QSizeF shown(m_image.width() * scale, m_image.height() * scale);
  const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                      shown);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(target, m_image);
}

}  // namespace tarvio::shell
