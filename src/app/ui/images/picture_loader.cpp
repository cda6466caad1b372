#include "ui/images/picture_loader.h"

#include <algorithm>
#include <utility>

#include <QDateTime>
#include <QDir>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QStandardPaths>

#include "ui/images/refused_picture_reply.h"
#include "ui/images/tv_picture_address.h"

namespace tarvio::ui {

namespace {

// Aborts the reply once its announced length or the bytes it has read pass `maxBytes`: the
// reader then sees a failed load, and the reply's buffer goes with it. The reply's buffer is
// bounded just past the cap, so a network thread running ahead of this check (a busy machine,
// a fast peer) stops reading there instead of buffering on.
void capSize(QNetworkReply* reply, qint64 maxBytes) {
  constexpr qint64 kPastTheCap = 64 * 1024;
  reply->setReadBufferSize(maxBytes + kPastTheCap);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maxBytes) reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [reply, maxBytes](qint64 received, qint64) {
                     if (received > maxBytes && reply->isRunning()) reply->abort();
                   });
}

// Refuses every scheme but http and https, and caps each picture's size.
class PictureNetworkAccess : public QNetworkAccessManager {
 public:
  PictureNetworkAccess(qint64 maxPictureBytes, QObject* parent)
      : QNetworkAccessManager(parent), m_maxPictureBytes(maxPictureBytes) {}

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& original,
                               QIODevice* data) override {
    // Any other address (an empty one too) fails without a request: the item shows its fallback.
    if (!TvPictureAddress::isLoadable(original.url())) {
      return new RefusedPictureReply(op, original, this);
    }
    QNetworkRequest request(original);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, data);
    capSize(reply, m_maxPictureBytes);
    return reply;
  }

 private:
  qint64 m_maxPictureBytes;
};

// Most panels send pictures without any expiry, which would make every later load ask the
// server again: such a picture is kept as fresh for a month (the cache drop empties it sooner).
class PictureDiskCache : public QNetworkDiskCache {
 public:
  static constexpr int kFreshDays = 30;
  using QNetworkDiskCache::QNetworkDiskCache;

  QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
    QNetworkCacheMetaData kept(metaData);
    if (!kept.expirationDate().isValid()) {
      kept.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(kFreshDays));
    }
    return QNetworkDiskCache::prepare(kept);
  }
};

}  // namespace

PictureLoader::PictureLoader(QString cacheDirectory, qint64 maxCacheBytes, int transferTimeoutMs,
                             qint64 maxPictureBytes)
    : m_cacheDirectory(std::move(cacheDirectory)),
      m_maxCacheBytes(maxCacheBytes),
      m_transferTimeoutMs(transferTimeoutMs),
      m_maxPictureBytes(maxPictureBytes) {}

PictureLoader::~PictureLoader() = default;

QNetworkAccessManager* PictureLoader::create(QObject* parent) {
  auto* manager = new PictureNetworkAccess(m_maxPictureBytes, parent);
  auto* cache = new PictureDiskCache(manager);
  cache->setCacheDirectory(m_cacheDirectory);
  cache->setMaximumCacheSize(m_maxCacheBytes);
  manager->setCache(cache);
  manager->setTransferTimeout(m_transferTimeoutMs);
  std::lock_guard lock(m_mutex);
  std::erase_if(m_caches, [](const QPointer<QNetworkDiskCache>& c) { return c.isNull(); });
  m_caches.emplace_back(cache);
  return manager;
}

void PictureLoader::clearCaches() {
  std::vector<QPointer<QNetworkDiskCache>> caches;
  {
    std::lock_guard lock(m_mutex);
    caches = m_caches;
  }
  bool queued = false;
  for (const auto& cache : caches) {
    if (!cache) continue;
    // A cache is used only on its own thread.
    QMetaObject::invokeMethod(cache.data(), &QNetworkDiskCache::clear, Qt::QueuedConnection);
    queued = true;
  }
  // Nothing loaded in this run yet: the folder may still hold the last run's pictures.
  if (!queued) QDir(m_cacheDirectory).removeRecursively();
}

PictureLoader& PictureLoader::programLoader() {
  static PictureLoader loader(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                              QStringLiteral("/pictures"));
  return loader;
}

void PictureLoader::installOn(QQmlEngine& engine, PictureLoader& loader) {
  engine.setNetworkAccessManagerFactory(&loader);
}

}  // namespace tarvio::ui
