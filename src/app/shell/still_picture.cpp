/*
 * Paints one picture from the program's own resources and lets a caller have it decoded on the
 * thread pool beforehand. prefetch leaves a future for each path in a map shared under a mutex.
 * setSource takes that future out, or decodes the picture itself when there is none, so a prefetch
 * only helps if it comes before the setSource.
 */
#include "shell/still_picture.h"

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <mutex>

#include <QPainter>
#include <QThreadPool>

namespace tarvio::shell {

namespace {

// Only our own resources: "qrc:/x" is read as ":/x".
QString resourcePath(const QString& source) {
  // Keeps the colon: "qrc:/a.png" becomes ":/a.png". Other sources give an empty path, which
  // prefetch skips and setSource turns into a null picture.
  return source.startsWith(QStringLiteral("qrc:")) ? source.mid(3) : QString();
}

// The pictures decoding or decoded ahead, each taken once.
struct Prefetched {
  std::mutex lock;
  std::map<QString, std::shared_future<QImage>> pictures;
};

Prefetched& prefetched() {
  static Prefetched pictures;
  return pictures;
}

QImage decoded(const QString& path) {
  std::shared_future<QImage> ahead;
  {
    Prefetched& p = prefetched();
    const std::lock_guard hold(p.lock);
    if (auto it = p.pictures.find(path); it != p.pictures.end()) {
      // Taken out under the lock but waited for after it, so a slow decode does not hold up other
      // callers. A second item with the same source finds no entry and decodes for itself.
      ahead = std::move(it->second);
      p.pictures.erase(it);
    }
  }
  return ahead.valid() ? ahead.get() : QImage(path);
}

}  // namespace

void StillPicture::prefetch(const QStringList& sources) {
  Prefetched& p = prefetched();
  for (const QString& source : sources) {
    const QString path = resourcePath(source);
    if (path.isEmpty()) continue;
    auto promise = std::make_shared<std::promise<QImage>>();
    {
      const std::lock_guard hold(p.lock);
      // Check and insert share one lock, so two calls cannot both start decoding a path that is
      // still in the map.
      if (p.pictures.count(path)) continue;
      p.pictures.emplace(path, promise->get_future().share());
    }
    QThreadPool::globalInstance()->start([promise, path] { promise->set_value(QImage(path)); });
  }
}

StillPicture::StillPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

void StillPicture::setSource(const QString& source) {
  if (source == m_source) return;
  m_source = source;
  const QString path = resourcePath(source);
  m_image = path.isEmpty() ? QImage() : decoded(path);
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
  // A 100×100 picture in a 200×100 item has sx 2 and sy 1. Cropped it is 200×200 at y = −50;
  // fitted it is 100×100 at x = 50.
  const double scale = m_crop ? std::max(sx, sy) : std::min(sx, sy);
  const QSizeF shown(m_image.width() * scale, m_image.height() * scale);
  const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                      shown);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(target, m_image);
}

}  // namespace tarvio::shell
