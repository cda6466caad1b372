/*
 * Shows an image cropped to fill the item's box, with its corners rounded off. Setting the source
 * reads the image at once and asks for a repaint; paint then works out from the item's current
 * size which part of the image to draw.
 */
#include "shell/flag_picture.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

namespace tarvio::shell {

FlagPicture::FlagPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
}

void FlagPicture::setSource(const QString& source) {
  if (source == m_source) return;
  m_source = source;
  QString path = source;
  if (path.startsWith(QLatin1String("qrc:"))) path = path.mid(3);  // ":/…"
  m_picture = QImage(path);
  emit sourceChanged();
  update();
}

void FlagPicture::setCornerRadius(double r) {
  if (r == m_corner) return;
  m_corner = r;
  emit sourceChanged();
  update();
}

void FlagPicture::paint(QPainter* painter) {
  if (m_picture.isNull() || width() <= 0 || height() <= 0) return;
  const QRectF box(0, 0, width(), height());
  // Cover: the picture's middle part with the box's proportions.
  const double scale = std::max(box.width() / m_picture.width(), box.height() / m_picture.height());
  // Measured in picture pixels. A 300x200 picture in a 20x20 box has scale 0.1, so a 200x200 part
  // is shown, starting at x 50 and y 0.
  const QSizeF shown(box.width() / scale, box.height() / scale);
  const QRectF part(
      QPointF((m_picture.width() - shown.width()) / 2, (m_picture.height() - shown.height()) / 2),
      shown);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath rounded;
  rounded.addRoundedRect(box, m_corner, m_corner);
  painter->setClipPath(rounded);
  painter->drawImage(box, m_picture, part);
}

}  // namespace tarvio::shell
