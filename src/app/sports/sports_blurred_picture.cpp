/*
 * Fetches a picture through the QML engine's network manager, decodes it at a reduced width, blurs
 * it and paints the result cropped to fill the item. A new source or width starts again from the
 * network, while a new sigma only blurs the kept decoded image again. reload() does nothing before
 * the component is complete, so the properties set while QML builds the item lead to one request.
 * One reply is current at a time, and an answer from an older one is dropped.
 */
#include "sports/sports_blurred_picture.h"

#include <algorithm>

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QQmlEngine>

#include "shell/soft_blur.h"

namespace tarvio::sports {

SportsBlurredPicture::SportsBlurredPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {}

SportsBlurredPicture::~SportsBlurredPicture() {
  if (m_reply) {
    // abort() emits finished() at once, so the connection goes first; otherwise onReply() would
    // run on an item being destroyed.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
  }
}

void SportsBlurredPicture::setSource(const QUrl& source) {
  if (source == m_source) return;
  m_source = source;
  emit sourceChanged();
  reload();
}

void SportsBlurredPicture::setSigma(double sigma) {
  if (qFuzzyCompare(sigma, m_sigma)) return;
  m_sigma = sigma;
  emit sourceChanged();
  blur();
}

void SportsBlurredPicture::setDecodeWidth(int width) {
  if (width == m_decodeWidth) return;
  m_decodeWidth = width;
  emit sourceChanged();
  reload();
}

void SportsBlurredPicture::componentComplete() {
  QQuickPaintedItem::componentComplete();
  reload();
}

void SportsBlurredPicture::reload() {
  if (!isComponentComplete()) return;
  if (m_reply) {
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
  }
  // Read before the images are cleared, because ready() looks at m_blurred.
  const bool wasReady = ready();
  m_decoded = {};
  m_blurred = {};
  if (wasReady) emit readyChanged();
  update();
  QQmlEngine* engine = qmlEngine(this);
  if (!m_source.isValid() || m_source.isEmpty() || !engine || !engine->networkAccessManager()) {
    return;
  }
  QNetworkRequest request(m_source);
  request.setTransferTimeout(kTimeoutMs);
  QNetworkReply* reply = engine->networkAccessManager()->get(request);
  m_reply = reply;
  connect(reply, &QNetworkReply::finished, this, [this, reply] { onReply(reply); });
}

void SportsBlurredPicture::onReply(QNetworkReply* reply) {
  reply->deleteLater();
  // A replaced reply must not overwrite the picture of the newer request.
  if (reply != m_reply) return;
  m_reply = nullptr;
  if (reply->error() != QNetworkReply::NoError) return;
  QByteArray bytes = reply->readAll();
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  const QSize full = reader.size();
  // Scales down, never up: 1000x500 at width 200 is decoded at 200x100. The minimum of 1 keeps a
  // very flat picture from getting height 0. When the reader can't tell the size beforehand, the
  // picture is decoded at full size.
  if (full.isValid() && full.width() > m_decodeWidth && m_decodeWidth > 0) {
    reader.setScaledSize(
        QSize(m_decodeWidth, std::max(1, full.height() * m_decodeWidth / full.width())));
  }
  QImage image = reader.read();
  if (image.isNull()) return;
  m_decoded = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  blur();
}

void SportsBlurredPicture::blur() {
  // A sigma set before the picture arrives is just stored; onReply() blurs with it later.
  if (m_decoded.isNull()) return;
  QElapsedTimer timer;
  timer.start();
  m_blurred = shell::softBlur(m_decoded, m_sigma);
  m_blurMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  emit readyChanged();
  update();
}

void SportsBlurredPicture::paint(QPainter* painter) {
  const QRectF box = boundingRect();
  if (m_blurred.isNull() || box.isEmpty()) return;
  // Covering the item, centred: the picture's part of the item's shape.
  const QSizeF picture = m_blurred.size();
  // The larger ratio fills both sides. A 400x200 item with a 100x100 picture gives scale 4, so the
  // part drawn is 100x50, starting at y = 25.
  const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
  const QSizeF part(box.width() / scale, box.height() / scale);
  const QRectF source(
      QPointF((picture.width() - part.width()) / 2, (picture.height() - part.height()) / 2), part);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(box, m_blurred, source);
}

}  // namespace tarvio::sports
