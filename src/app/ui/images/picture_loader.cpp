#include "ui/images/picture_loader.h"

#include <algorithm>
#include <utility>

#include <QAbstractNetworkCache>
#include <QDir>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QStandardPaths>

#include "ui/images/tv_picture_address.h"

namespace tarvio::ui {

namespace {

// Takes a picture from the cache when it holds one and refuses every scheme but http and https.
class PictureNetworkAccess : public QNetworkAccessManager {
 public:
  using QNetworkAccessManager::QNetworkAccessManager;

 protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& original,
                               QIODevice* data) override {
    QNetworkRequest request(original);
    if (!TvPictureAddress::isLoadable(request.url())) {
      // An empty address fails at once with a protocol error: the item shows its fallback.
      request.setUrl(QUrl(QStringLiteral("refused:")));
    }
    // PreferCache still asks the server about an entry without expiry headers (most panels
    // send none): a held picture is taken from the cache alone.
    const bool held = cache() != nullptr && cache()->metaData(request.url()).isValid();
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         held ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferNetwork);
    return QNetworkAccessManager::createRequest(op, request, data);
  }
};

}  // namespace

PictureLoader::PictureLoader(QString cacheDirectory, qint64 maxCacheBytes, int transferTimeoutMs)
    : m_cacheDirectory(std::move(cacheDirectory)),
      m_maxCacheBytes(maxCacheBytes),
      m_transferTimeoutMs(transferTimeoutMs) {}

PictureLoader::~PictureLoader() = default;

QNetworkAccessManager* PictureLoader::create(QObject* parent) {
  auto* manager = new PictureNetworkAccess(parent);
  auto* cache = new QNetworkDiskCache(manager);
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
