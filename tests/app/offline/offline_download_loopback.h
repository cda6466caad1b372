/*
 * Connects a download service to a local HTTP server and lets tests steer it from the service's
 * own callbacks. SetUp builds the chain from media library to server, data access object and
 * service; a test then adds a job, runs the queue until it is idle and compares the row, the files
 * and the requests seen. The callbacks read the fixture's fields when they are called, so a test
 * can change the connection, the server address or a pause point after SetUp. They also capture
 * the fixture, so the service must be idle and destroyed before the rest goes.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "offline/offline_download_dao.h"
#include "offline/offline_download_service.h"
#include "offline_test_fixture.h"
#include "panel/http_client_factory.h"
#include "panel/user_agent_service.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

namespace tarvio::offline::test {

// The service over a temporary database and documents folder, downloading from the loopback
// media server's generated bodies, with the waits between passes recorded instead of slept.
class OfflineLoopbackTest : public OfflineDbTest {
 protected:
  static constexpr const char* kUser = "alice";
  // Contains characters that have a meaning of their own in URLs, so a request only reaches the
  // right path if the password is escaped.
  static constexpr const char* kPassword = "Pa55/w0rd?x#y";

  void SetUp() override {
    OfflineDbTest::SetUp();
    library =
        std::make_unique<test_panel::MediaLibrary>(QDir(folder()).filePath("media").toStdString());
    server = std::make_unique<test_panel::MediaServer>(*library);
    dao = std::make_unique<OfflineDownloadDao>(*helper, clock, documents);
    OfflineDownloadRuntime runtime;
    runtime.clock = &clock;
    // Stores the delay and finishes at once, so a test can check the waiting times without
    // spending them.
    runtime.wait = [this](std::chrono::milliseconds delay) -> QCoro::Task<void> {
      waits.push_back(delay);
      co_return;
    };
    service = std::make_unique<OfflineDownloadService>(
        *dao, factory, [this] { return connection; }, runtime);
    // An unknown account or noUrls gives no addresses at all, while a non-empty serverUrl replaces
    // the media server's address.
    service->playbackUrlsForAccount = [this](std::int64_t id) -> std::optional<data::PlaybackUrls> {
      if (id != account || noUrls) return std::nullopt;
      return data::PlaybackUrls(serverUrl.empty() ? server->url("") : serverUrl, kUser, kPassword);
    };
    service->onChanged = [this] { ++changes; };
    service->onLiveProgress = [this](std::int64_t id, OfflineDownloadLiveProgress p) {
      live.push_back(p);
      if (pauseAtBytes && p.bytesReceived >= *pauseAtBytes) {
        // Cleared before the call so that it fires once; later progress reports, including those
        // after a resume, are past the same threshold and would pause the job again.
        pauseAtBytes.reset();
        service->pauseDownload(account, id);  // started: it cancels the running transfer
      }
      if (cancelAtBytes && p.bytesReceived >= *cancelAtBytes) {
        cancelAtBytes.reset();
        service->cancelDownload(account, id);
      }
    };
  }
  // Waits for the worker first, since it still uses the server, the database and the callbacks.
  void TearDown() override {
    wait(service->idle());
    service.reset();
    server.reset();
    OfflineDbTest::TearDown();
  }

  // A job made directly in the table (no worker started).
  OfflineDownloadItem job(std::int64_t contentId, std::string ext = "mp4") {
    return wait(dao->enqueue(account, std::move(ext), contentId, data::OfflineContentType::vod,
                             std::nullopt, "Film"));
  }
  // Runs the worker until the queue is done.
  OfflineDownloadItem runToEnd(std::int64_t itemId) {
    service->startQueue(account);
    wait(service->idle());
    return wait(dao->findById(itemId)).value();
  }
  // Like runToEnd, this throws if the row no longer exists at the end, so it suits only jobs that
  // are expected to survive.
  OfflineDownloadItem resume(std::int64_t itemId) {
    wait(service->resumeDownload(account, itemId));
    wait(service->idle());
    return wait(dao->findById(itemId)).value();
  }

  QString finalPath(const std::string& relPath) const {
    return rootOf(account) + "/" + QString::fromStdString(relPath);
  }
  // A file that cannot be opened reads as empty, so an empty result does not prove that the file
  // exists.
  static QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }
  static std::string sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().toStdString();
  }
  std::string storedChecksum(std::int64_t itemId) {
    return std::get<std::string>(
        db->queryValue("SELECT checksum_sha256 FROM offline_download_files WHERE "
                       "download_item_id = ?",
                       itemId)
            .value());
  }
  // The GET requests the server saw for a content id.
  std::vector<test_panel::MediaRequest> gets(std::int64_t contentId) const {
    std::vector<test_panel::MediaRequest> out;
    for (auto& r : server->requests()) {
      // The slash and dot around the id keep the match exact: for content 5, "/5.mp4" counts but
      // "/15.mp4" and "/50.mp4" do not.
      if (r.method == "GET" &&
          r.path.find("/" + std::to_string(contentId) + ".") != std::string::npos) {
        out.push_back(r);
      }
    }
    return out;
  }

  // Declared before factory, whose initializer uses it; members are initialized in this order.
  panel::UserAgentService userAgents;
  panel::HttpClientFactory factory{userAgents};
  std::unique_ptr<test_panel::MediaLibrary> library;
  std::unique_ptr<test_panel::MediaServer> server;
  std::unique_ptr<OfflineDownloadDao> dao;
  std::unique_ptr<OfflineDownloadService> service;
  OfflineConnection connection = OfflineConnection::wifi;
  std::string serverUrl;
  bool noUrls = false;
  std::vector<std::chrono::milliseconds> waits;
  std::vector<OfflineDownloadLiveProgress> live;
  std::optional<std::int64_t> pauseAtBytes;
  std::optional<std::int64_t> cancelAtBytes;
  int changes = 0;
};

}  // namespace tarvio::offline::test
