#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include <QPointer>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QNetworkDiskCache;
class QQmlEngine;

namespace tarvio::ui {

// How QML fetches panel pictures: one network manager per loading thread, each over a disk cache
// in the same folder, which answers a picture it holds without asking the server again (panel
// pictures do not change under the same address; the cache drop empties it). Only http and https
// go out; every request has its own time-out. A picture whose announced length or whose bytes
// read pass maxPictureBytes is dropped at once (what was read is let go) and counts as missing.
class PictureLoader : public QQmlNetworkAccessManagerFactory {
 public:
  static constexpr qint64 kDefaultCacheBytes = 256LL * 1024 * 1024;
  static constexpr int kDefaultTimeoutMs = 20'000;
  static constexpr qint64 kDefaultMaxPictureBytes = 16LL * 1024 * 1024;

  explicit PictureLoader(QString cacheDirectory, qint64 maxCacheBytes = kDefaultCacheBytes,
                         int transferTimeoutMs = kDefaultTimeoutMs,
                         qint64 maxPictureBytes = kDefaultMaxPictureBytes);
  ~PictureLoader() override;
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // Called by the engine on each of its loading threads.
  QNetworkAccessManager* create(QObject* parent) override;

  QString cacheDirectory() const { return m_cacheDirectory; }
  // Empties the folder and every cache made so far (each on its own thread).
  void clearCaches();

  // The program's loader (its cache folder under the user's cache location), made on first use
  // and kept for the life of the process.
  static PictureLoader& programLoader();
  // Sets `loader` on the engine; it must outlive the engine.
  static void installOn(QQmlEngine& engine, PictureLoader& loader);

 private:
  QString m_cacheDirectory;
  qint64 m_maxCacheBytes;
  int m_transferTimeoutMs;
  qint64 m_maxPictureBytes;
  std::mutex m_mutex;
  std::vector<QPointer<QNetworkDiskCache>> m_caches;
};

}  // namespace tarvio::ui
