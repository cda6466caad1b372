#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "settings/app_update_repository.h"
#include "settings/installer_launcher.h"
#include "support/coro/blocking_wait.h"
#include "support/json/document.h"
#include "support/sqlite/database.h"
#include "support/time/clock.h"
#include "tls_identity.h"
#include "update_server.h"

namespace tarvio::settings::test {

// Keeps what it was asked to start instead of starting it (a Windows installer cannot run here).
class RecordingLauncher : public InstallerLauncher {
 public:
  struct Start {
    QString path;
    QStringList arguments;
  };
  void start(const QString& path, const QStringList& arguments) override {
    starts.push_back({path, arguments});
  }
  std::vector<Start> starts;
};

// A temporary database and update folder, the update server on loopback (trusted in this
// process) and a repository over them with short time-outs and a pinned clock.
class UpdateFixture {
 public:
  UpdateFixture() : server(tls) {
    tls.trustInThisProcess();
    server.start();
  }
  ~UpdateFixture() {
    server.panel().releaseHangs();
    server.stop();
    QCoreApplication::processEvents();
  }

  AppUpdateRepositoryOptions options() {
    AppUpdateRepositoryOptions o;
    o.operatorSettings.updateDownloadHost = server.baseUrl();
    o.updateFolder = updateFolder();
    o.launcher = launcher;
    o.clock = &clock;
    o.connectTimeout = std::chrono::seconds(5);
    o.receiveTimeout = std::chrono::seconds(5);
    o.manifestTimeout = std::chrono::milliseconds(400);
    o.installerTimeout = std::chrono::seconds(5);
    o.packageTimeout = std::chrono::seconds(5);
    o.catalogueTimeout = std::chrono::milliseconds(400);
    o.maxDownloadBytes = 8LL * 1024 * 1024;
    return o;
  }
  std::shared_ptr<AppUpdateRepository> repository() {
    return std::make_shared<AppUpdateRepository>(*database, options());
  }
  std::shared_ptr<AppUpdateRepository> repository(AppUpdateRepositoryOptions o) {
    return std::make_shared<AppUpdateRepository>(*database, std::move(o));
  }
  QString updateFolder() const { return dir.filePath(QStringLiteral("cache/updates")); }

  // Runs SQL on the fixture's database.
  void execute(const std::string& sql) {
    auto db = support::blockingWait(database->database());
    db->execute(sql);
  }

  // An installer manifest of the version naming a generated file on the server.
  std::string installerManifest(const std::string& version, const std::string& file,
                                std::int64_t size = 256 * 1024) {
    const std::string digest = server.addPackage(file, size);
    return test_panel::UpdateServer::manifest(version, server.urlOf(file), digest);
  }

  QTemporaryDir dir;
  std::shared_ptr<data::DatabaseHelper> database =
      std::make_shared<data::DatabaseHelper>(dir.filePath(QStringLiteral("db")));
  test_panel::TlsIdentity tls;
  test_panel::UpdateServer server;
  support::ManualClock clock{1'766'000'000'000};
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
};

// A manifest as the check reads it.
inline data::AppUpdateManifest readManifest(const std::string& json) {
  const auto doc = support::json::Document::parse(json);
  return data::AppUpdateManifest::fromJson(doc.root());
}

}  // namespace tarvio::settings::test
