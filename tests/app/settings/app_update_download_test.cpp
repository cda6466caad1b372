/*
 * Exercises package downloads from a local https server to the file on disk, then the installer
 * launch and the rollback to an older package. A typical case publishes a package with
 * installer(), runs the download through failureOf() and looks at the text it returns and at the
 * file left behind. The digest in the manifest decides whether a file may stay. Cases that need
 * other limits or hosts rebuild repository from changed options, and later checks then go through
 * the new one.
 */
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/settings/update_test_fixture.h"
#include "data/errors/app_update_exception.h"
#include "settings/app_update_repository.h"
#include "settings/file_digest.h"
#include "support/http/http_error.h"
#include "support/log_capture.h"
#include "support/peak_memory.h"

using tarvio::data::AppUpdateException;
using tarvio::data::AppUpdateManifest;
using tarvio::settings::AppUpdateRepository;
using tarvio::settings::DownloadProgress;
using tarvio::settings::test::readManifest;
using tarvio::settings::test::UpdateFixture;
using tarvio::support::blockingWait;
using tarvio::test_panel::PanelFault;
using tarvio::test_panel::UpdateServer;

namespace {

// Compared whole, code included, as the message a digest mismatch must carry.
constexpr const char* kUnverified = "Actualizarea nu a putut fi verificată. (OTA-001)";

class InstallerDownload : public ::testing::Test {
 public:
  // The installer of a manifest on the update server, `size` bytes.
  AppUpdateManifest installer(std::int64_t size = 300 * 1024, const std::string& name = "setup.exe",
                              UpdateServer::Delivery delivery = {}) {
    // Holds the digest of the package added last through this helper; a second call replaces it.
    digest = f.server.addPackage(name, size, delivery);
    return readManifest(UpdateServer::manifest("300.9.0+1", f.server.urlOf(name), digest));
  }
  // Folds the outcome into one text: "none" on success, otherwise a prefix telling an update
  // failure from an HTTP one. Any other exception passes through and fails the test.
  std::string failureOf(AppUpdateManifest manifest) {
    try {
      blockingWait(repository->downloadWindowsInstaller(std::move(manifest)));
    } catch (const AppUpdateException& e) {
      return "update: " + e.message();
    } catch (const tarvio::support::http::HttpError& e) {
      return std::string("http: ") + e.what();
    }
    return "none";
  }
  bool installerExists() const { return QFileInfo::exists(repository->installerPath()); }

  UpdateFixture f;
  // Built from f, which must therefore be declared before it.
  std::shared_ptr<AppUpdateRepository> repository = f.repository();
  std::string digest;
};

}  // namespace

TEST_F(InstallerDownload, WritesTheVerifiedFileIntoTheUserUpdateFolder) {
  auto manifest = installer();
  // A leftover of an earlier run, longer than the new file.
  QDir().mkpath(f.updateFolder());
  QFile leftover(repository->installerPath());
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.write(QByteArray(400 * 1024, 'x'));
  leftover.close();
  manifest.sha256 = std::string(digest);
  std::vector<DownloadProgress> reports;
  const auto info = blockingWait(repository->downloadWindowsInstaller(
      manifest, [&](DownloadProgress p) { reports.push_back(p); }));

  EXPECT_EQ(info.filePath, f.updateFolder() + "/tarvio_update.exe");
  // The leftover was 400 KiB, so a download that wrote over it without truncating would still
  // measure 400 KiB and hash differently.
  EXPECT_EQ(QFileInfo(info.filePath).size(), 300 * 1024);
  EXPECT_EQ(tarvio::settings::sha256OfFile(info.filePath), digest);
  ASSERT_FALSE(reports.empty());
  // The last report has received equal to the total, and the loop below demands strict growth, so
  // no report may repeat a count.
  EXPECT_EQ(reports.back(), (DownloadProgress{300 * 1024, 300 * 1024}));
  for (std::size_t i = 1; i < reports.size(); ++i)
    EXPECT_GT(reports[i].received, reports[i - 1].received);

  const auto requests = f.server.requests("setup.exe");
  ASSERT_EQ(requests.size(), 1u);
  // The address carries the pinned clock's milliseconds as t and the first 12 characters of the
  // digest as sha, so it changes with the time and with the package.
  EXPECT_EQ(requests[0].queryKeys(), (std::vector<std::string>{"t", "sha"}));
  EXPECT_EQ(requests[0].queryValue("t"), std::to_string(f.clock.nowMs()));
  EXPECT_EQ(requests[0].queryValue("sha"), digest.substr(0, 12));
  EXPECT_EQ(requests[0].header("Cache-Control"), "no-cache, no-store, max-age=0, must-revalidate");
  EXPECT_EQ(requests[0].header("Pragma"), "no-cache");
}

TEST_F(InstallerDownload, TheDigestMustMatchExactly) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> digestOf;
    bool verifies;
  };
  // Upper case passes because reading the manifest lower-cases the digest. The padded one stays 66
  // characters long and cannot equal the 64 of the real digest.
  const Case cases[] = {
      {"upper case",
       [](const std::string& d) { return QString::fromStdString(d).toUpper().toStdString(); },
       true},
      {"padded", [](const std::string& d) { return " " + d + " "; }, false},
      {"another file's", [](const std::string&) { return std::string(64, 'b'); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Called for its effects: it publishes the package and sets digest, from which the case
    // derives its own.
    installer();
    // Read as the check reads a manifest: lower-cased, not trimmed.
    const auto manifest = readManifest(
        UpdateServer::manifest("300.9.0+1", f.server.urlOf("setup.exe"), c.digestOf(digest)));
    if (c.verifies) {
      EXPECT_EQ(failureOf(manifest), "none");
      EXPECT_TRUE(installerExists());
    } else {
      EXPECT_EQ(failureOf(manifest), std::string("update: ") + kUnverified);
      // The first case left a verified file at this path, so a failed check must also leave none
      // of an earlier download.
      EXPECT_FALSE(installerExists());
    }
  }
}

TEST_F(InstallerDownload, AShortDigestIsSentWhole) {
  auto manifest = installer();
  // Shorter than the 12 characters normally sent, so the cut must stop at the end of the text. The
  // download itself fails its check, which does not matter here.
  manifest.sha256 = "abc";
  failureOf(manifest);
  EXPECT_EQ(f.server.requests("setup.exe").back().queryValue("sha"), "abc");
}

TEST_F(InstallerDownload, FaultsLeaveNoFileBehind) {
  struct Case {
    const char* name;
    std::function<AppUpdateManifest(InstallerDownload&)> arrange;
    const char* failure;  // prefix
  };
  const Case cases[] = {
      {"truncated",
       [](InstallerDownload& t) {
         return t.installer(300 * 1024, "cut.exe", UpdateServer::Delivery{.truncate = true});
       },
       ""},
      {"huge with its length",
       [](InstallerDownload& t) {
         // Published at 1 KiB, then served as 64 MiB by the fault. This case and the next differ
         // in whether the length is announced, and both must end in the same message.
         auto m = t.installer(1024, "huge.exe");
         t.f.server.panel().setFault(UpdateServer::pathOf("huge.exe"),
                                     PanelFault::huge(64LL << 20, true));
         return m;
       },
       "update: the download is larger than allowed"},
      {"huge without length",
       [](InstallerDownload& t) {
         auto m = t.installer(1024, "endless.exe");
         t.f.server.panel().setFault(UpdateServer::pathOf("endless.exe"),
                                     PanelFault::huge(64LL << 20, false));
         return m;
       },
       "update: the download is larger than allowed"},
      {"404",
       [](InstallerDownload& t) {
         auto m = t.installer();
         // No package was added under this name, so the server answers 404, which surfaces as an
         // HTTP error and not as an update failure.
         m.exe = t.f.server.urlOf("missing.exe");
         return m;
       },
       "http: HTTP bad response (status 404)"},
      {"hang",
       [](InstallerDownload& t) {
         auto m = t.installer(1024, "hang.exe");
         t.f.server.panel().setFault(UpdateServer::pathOf("hang.exe"), PanelFault::hanging());
         return m;
       },
       "http: HTTP receive timeout"},
      {"plain http address",
       [](InstallerDownload& t) {
         auto m = t.installer();
         // Points at the server's own port, so the expected message shows a refusal for the scheme
         // rather than a failed connection.
         m.exe = "http://127.0.0.1:" + std::to_string(t.f.server.panel().port()) +
                 "/downloads/setup.exe";
         return m;
       },
       "update: the package address is not an https address"},
      {"no installer",
       [](InstallerDownload& t) {
         auto m = t.installer();
         // An address of spaces counts as no installer at all.
         m.exe = "  ";
         return m;
       },
       "update: Installer Windows indisponibil — folosiți sursa ZIP din Download Center."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto options = f.options();
    // The hanging case has to wait this out, so it is kept to half a second. Options are taken
    // when a repository is built, hence the new one per case.
    options.installerTimeout = std::chrono::milliseconds(500);
    repository = f.repository(options);
    const auto manifest = c.arrange(*this);
    const std::string failure = failureOf(manifest);
    // Needed beside the prefix check: the truncated case has an empty prefix, which would also
    // accept "none".
    EXPECT_NE(failure, "none");
    EXPECT_TRUE(failure.starts_with(c.failure)) << failure;
    EXPECT_FALSE(installerExists());
    // Lets go of the reply held by the hanging case before the next one starts.
    f.server.panel().releaseHangs();
  }
}

TEST_F(InstallerDownload, ASecondServerIsAcceptedWhenTheDigestMatches) {
  // Started after the repository was built; the manifest alone names it, and the matching digest
  // is what makes its file acceptable.
  UpdateServer other(f.tls);
  other.start();
  const std::string otherDigest = other.addPackage("elsewhere.exe", 64 * 1024);
  const auto manifest =
      readManifest(UpdateServer::manifest("300.9.0+1", other.urlOf("elsewhere.exe"), otherDigest));
  EXPECT_EQ(failureOf(manifest), "none");
  EXPECT_EQ(other.requests("elsewhere.exe").size(), 1u);
}

TEST_F(InstallerDownload, TheLaunchChecksTheFileAgainAndPassesTheThreeSwitches) {
  const auto manifest = installer();
  const auto info = blockingWait(repository->downloadWindowsInstaller(manifest));
  // Takes the digest once more because the file may have changed since the download.
  blockingWait(repository->launchWindowsInstaller(info.filePath, manifest.sha256));
  ASSERT_EQ(f.launcher->starts.size(), 1u);
  EXPECT_EQ(f.launcher->starts[0].path, info.filePath);
  EXPECT_EQ(f.launcher->starts[0].arguments,
            (QStringList{"/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}));

  // Changed after its check: deleted, never started.
  QFile changed(info.filePath);
  // One appended byte is enough to change the digest.
  ASSERT_TRUE(changed.open(QIODevice::Append));
  changed.write("!");
  changed.close();
  EXPECT_THROW(blockingWait(repository->launchWindowsInstaller(info.filePath, manifest.sha256)),
               AppUpdateException);
  EXPECT_FALSE(QFileInfo::exists(info.filePath));

  // Gone before the launch.
  try {
    // The failed launch above deleted the file, so this one finds none. That is reported as a
    // logic_error, not as an AppUpdateException.
    blockingWait(repository->launchWindowsInstaller(info.filePath, manifest.sha256));
    ADD_FAILURE() << "no failure";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Installer missing: " + info.filePath.toStdString());
  }
  // Still the one start from above: neither failing launch reached the launcher.
  EXPECT_EQ(f.launcher->starts.size(), 1u);
}

TEST_F(InstallerDownload, ARollbackPackageFallsBackToTheSecondSyncHostAndIsVerified) {
  // Nothing listens on this port, so a connection to it fails and the next host gets its turn.
  const std::string refused =
      "https://127.0.0.1:" + std::to_string(tarvio::test_panel::TestPanel::unusedPort());
  auto options = f.options();
  options.operatorSettings.panelSyncHosts = {refused, f.server.baseUrl()};
  repository = f.repository(options);
  const std::string packageDigest = f.server.addPackage("old.apk", 96 * 1024);
  // The record names the unreachable host; the same path is then tried on the second sync host.
  auto choice = tarvio::data::OtaInstallRecord::fromCatalog(
      "stable", refused + "/downloads/old.apk", "Stable baseline", packageDigest, "300.1.0+1");

  // Must exist before the rollback, since the lines it collects are counted below.
  tarvio::test::LogCapture log("AppUpdate");
  try {
    // Throws here even after a good download, because installing an APK works on Android alone.
    // Success is therefore read from the message, the log and the file left at packagePath().
    blockingWait(repository->rollbackFromRecord(choice));
    ADD_FAILURE() << "no failure";
  } catch (const AppUpdateException& e) {
    EXPECT_EQ(e.message(), "Instalare APK disponibilă doar pe Android");
  }
  EXPECT_EQ(f.server.requests("old.apk").size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(repository->packagePath()));
  const QString text = log.text();
  // One start per address tried, though just one request reached the server.
  EXPECT_EQ(text.count("OTA download start url="), 2) << text.toStdString();
  EXPECT_TRUE(text.contains("Downloaded APK verified SHA256 OK expected=300.1.0+1 url=" +
                            QString::fromStdString(f.server.baseUrl())))
      << text.toStdString();

  // A package whose digest differs is deleted; every address unreachable fails as an update.
  choice.sha256 = std::string(64, 'd');
  choice.apk = f.server.urlOf("old.apk");
  EXPECT_THROW(blockingWait(repository->rollbackFromRecord(choice)), AppUpdateException);
  // The first rollback left a good package at this path; after the mismatch nothing may remain
  // there.
  EXPECT_FALSE(QFileInfo::exists(repository->packagePath()));
  EXPECT_TRUE(log.text().contains("OTA SHA mismatch expected=" + QString(64, 'd')));
  choice.apk = refused + "/downloads/old.apk";
  // With the one host unreachable there is no fallback left. The connection error must come out as
  // an AppUpdateException with its own message, not as a raw HTTP error.
  options.operatorSettings.panelSyncHosts = {refused};
  repository = f.repository(options);
  try {
    blockingWait(repository->rollbackFromRecord(choice));
    ADD_FAILURE() << "no failure";
  } catch (const AppUpdateException& e) {
    EXPECT_EQ(e.message(), "Conectarea a eșuat. (NET-002)");
  }
  EXPECT_FALSE(QFileInfo::exists(repository->packagePath()));
}

TEST_F(InstallerDownload, AnEndlessInstallerStopsAtTheCapWithoutBeingHeld) {
  auto options = f.options();
  // The cap is 96 MiB and the reply 512 MiB without an announced length, so it has to be enforced
  // by counting what arrives.
  options.maxDownloadBytes = 96LL << 20;
  repository = f.repository(options);
  auto manifest = installer(1024, "endless.exe");
  f.server.panel().setFault(UpdateServer::pathOf("endless.exe"),
                            PanelFault::huge(512LL << 20, false));
  std::int64_t received = 0;
  // Taken after the set-up, so most measures the growth during the download alone.
  const std::int64_t before = heapInUse();
  std::int64_t most = 0;
  EXPECT_THROW(blockingWait(repository->downloadWindowsInstaller(manifest,
                                                                 [&](DownloadProgress p) {
                                                                   received = p.received;
                                                                   // Sampled at each progress report, keeping the
                                                                   // highest growth seen.
                                                                   most = std::max(
                                                                       most, heapInUse() - before);
                                                                 })),
               AppUpdateException);
  EXPECT_GT(received, 64LL << 20);  // it streamed on until close to the cap
  EXPECT_LE(received, 96LL << 20);
  // More than 64 MiB came in by now, so growth under 16 MiB shows the data went to disk instead of
  // piling up in memory.
  EXPECT_LT(most, 16LL << 20) << most;  // never more than a few blocks held
  // The part written before the cap is removed as well.
  EXPECT_FALSE(installerExists());
}
