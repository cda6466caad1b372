/*
 * Checks how earlier app versions are offered and installed as rollbacks. Choices come from a
 * server catalogue and from the local install history, and are merged into one short ranked list.
 * A crash streak kept in the database counts cold starts that were not followed by a ready mark;
 * together with the choices it decides whether recovery is offered. The tests run the service over
 * a temporary fixture with its own database and update server, and read the streak back through a
 * separate DAO.
 */
#include "settings/ota_rollback_service.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>

#include "app/settings/update_test_fixture.h"
#include "data/errors/app_update_exception.h"
#include "data/local/ota_rollback_dao.h"
#include "settings/file_digest.h"
#include "settings/ota_rollback_exception.h"
#include "support/json/document.h"

using tarvio::data::OtaInstallRecord;
using tarvio::data::OtaRollbackCatalog;
using tarvio::settings::OtaRollbackService;
using tarvio::settings::OtaRollbackState;
using tarvio::settings::test::UpdateFixture;
using tarvio::support::blockingWait;
using tarvio::test_panel::UpdateServer;

namespace {

const std::string kCurrent = "300.2.179+3257";
// As long as a SHA-256 in hex, so it passes the format check, yet it does not match the package
// written below; that lets it serve as the wrong digest too.
const std::string kDigest(64, 'a');

// Pastes the values into the JSON without escaping, so callers must pass text free of quotes and
// backslashes.
std::string entry(const std::string& version, const std::string& role,
                  const std::string& sha = kDigest,
                  const std::string& apk = "https://d.example/r.apk") {
  return R"({"version":")" + version + R"(","role":")" + role + R"(","apk":")" + apk +
         R"(","sha256":")" + sha + R"("})";
}

OtaRollbackCatalog catalog(const std::string& json) {
  const auto doc = tarvio::support::json::Document::parse(json);
  return OtaRollbackCatalog::fromJson(doc.root());
}

// The default path is enough for the merge tests, which offer the record although no such file is
// created. An empty path makes a record with no kept package.
OtaInstallRecord local(const std::string& version, const std::string& path = "/kept/a.apk") {
  OtaInstallRecord r;
  r.version = version;
  r.apkPath = path;
  r.installedAt = 1;
  return r;
}

// Keeps the order of the records, so comparing the result checks the ranking as well as the
// content.
std::vector<std::string> versions(const std::vector<OtaInstallRecord>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.version);
  return out;
}

// Reads the stored value through its own DAO, so the count is checked in the database and not in
// the service's memory.
std::int64_t streak(UpdateFixture& f) {
  tarvio::data::OtaRollbackDao dao(*f.database);
  return blockingWait(dao.getCrashStreak());
}

}  // namespace

TEST(OtaRollbackService, MergesCatalogueEntriesBeforeLocalChoices) {
  const auto both =
      catalog(R"({"android":{"beta_previous":)" + entry("300.2.100+1", "beta_previous") +
              R"(,"stable_baseline":)" + entry("300.1.0+1", "stable_baseline") + "}}");
  struct Case {
    const char* name;
    // No value means that no catalogue was obtained, which differs from one whose entries are all
    // refused.
    std::optional<OtaRollbackCatalog> catalog;
    std::vector<OtaInstallRecord> local;
    std::string channel;
    std::vector<std::string> choices;
  };
  // The list holds at most two choices, catalogue entries first. On beta the two entries fill it
  // and the local 300.0.5+1 drops out; on stable the beta entry is skipped, which leaves one place
  // for the local version. Refused entries and duplicates take up no place: when 300.1.0+1 is in
  // both sources it appears once and 300.0.5+1 still fits.
  const Case cases[] = {
      {"beta: beta then stable", both, {local("300.0.5+1")}, "beta", {"300.2.100+1", "300.1.0+1"}},
      {"stable never offers beta",
       both,
       {local("300.0.5+1")},
       "stable",
       {"300.1.0+1", "300.0.5+1"}},
      {"63 digits are not offered",
       catalog(R"({"android":{"stable_baseline":)" + entry("300.1.0+1", "x", std::string(63, 'a')) +
               "}}"),
       {},
       "stable",
       {}},
      {"the running version is not offered",
       catalog(R"({"android":{"stable_baseline":)" + entry(kCurrent, "stable_baseline") + "}}"),
       {local(kCurrent), local("300.0.5+1")},
       "stable",
       {"300.0.5+1"}},
      {"an http package is not offered",
       catalog(R"({"android":{"stable_baseline":)" +
               entry("300.1.0+1", "stable_baseline", kDigest, "http://d.example/r.apk") + "}}"),
       {},
       "stable",
       {}},
      {"the catalogue wins over a local choice of its version",
       both,
       {local("300.1.0+1"), local("300.0.5+1")},
       "stable",
       {"300.1.0+1", "300.0.5+1"}},
      {"no catalogue: local only, at most two",
       std::nullopt,
       {local("300.1.0+1"), local("300.0.5+1"), local("300.0.4+1")},
       "beta",
       {"300.1.0+1", "300.0.5+1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto merged =
        OtaRollbackService::_mergeRollbackChoices(c.catalog, c.local, kCurrent, c.channel, false);
    EXPECT_EQ(versions(merged), c.choices);
  }
  // Looks at the fields behind the versions: the catalogue choice carries a download address and a
  // readable role, the local one the path of its kept package.
  const auto merged = OtaRollbackService::_mergeRollbackChoices(both, {local("300.0.5+1")},
                                                                kCurrent, "stable", false);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].channel, "stable");
  EXPECT_EQ(merged[0].role, "Stable baseline");
  EXPECT_EQ(merged[0].source, "server_catalog");
  EXPECT_EQ(merged[0].apk, "https://d.example/r.apk");
  EXPECT_EQ(merged[0].channelLabel(), "Stable baseline");
  EXPECT_EQ(merged[1].apkPath, "/kept/a.apk");
}

TEST(OtaRollbackService, CountsStartsThatNeverReachedReady) {
  UpdateFixture f;
  OtaRollbackService service(*f.database,
                             tarvio::data::UpdateConfig(tarvio::data::OperatorSettings{}));
  std::vector<std::int64_t> seen;
  // No ready mark is set between these starts, so each adds one to the streak.
  for (int start = 0; start < 3; ++start) {
    blockingWait(service.onColdStart());
    seen.push_back(streak(f));
  }
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));

  // A kept package of an earlier version makes recovery a choice.
  const QString kept = f.dir.filePath("kept.apk");
  QFile file(kept);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("package");
  // Closing flushes the contents, so the package is complete on disk before the service looks for
  // it.
  file.close();
  f.execute(
      "INSERT INTO ota_install_history (version, channel, installed_at, source, apk_path, sha256) "
      "VALUES ('300.1.0+1', 'stable', 10, 'ota', '" +
      kept.toStdString() + "', '')");
  // With the first flag false the catalogue is not requested, so the single choice can come only
  // from the history row.
  auto state = blockingWait(service.loadState(false, false));
  EXPECT_EQ(state.crashStreak, 3);
  EXPECT_EQ(versions(state.choices), std::vector<std::string>{"300.1.0+1"});
  EXPECT_EQ(state.previousVersion, "300.1.0+1");
  EXPECT_TRUE(OtaRollbackService::shouldOfferCrashRecovery(state));

  // Ready clears the streak and leaves a mark that the next cold start uses up. The streak thus
  // runs 0, 0, 1: the first start after ready is forgiven, the second counts again.
  blockingWait(service.onAppReady());
  EXPECT_EQ(streak(f), 0);
  blockingWait(service.onColdStart());
  EXPECT_EQ(streak(f), 0);  // the clean start's mark is consumed
  blockingWait(service.onColdStart());
  EXPECT_EQ(streak(f), 1);
  state = blockingWait(service.loadState(false, false));
  // The kept package is still in the history, but a streak of 1 is too low to offer recovery,
  // where 3 was enough.
  EXPECT_FALSE(OtaRollbackService::shouldOfferCrashRecovery(state));
}

TEST(OtaRollbackService, NoHistoryAndNoCatalogueOffersNothing) {
  UpdateFixture f;
  OtaRollbackService service(*f.database,
                             tarvio::data::UpdateConfig(tarvio::data::OperatorSettings{}));
  // Four failed starts are above the streak that offered recovery before, so the refusal below is
  // due to the lack of a choice alone.
  for (int start = 0; start < 4; ++start) blockingWait(service.onColdStart());
  const auto state = blockingWait(service.loadState(true, false));
  EXPECT_EQ(state.crashStreak, 4);
  EXPECT_FALSE(state.rollbackAvailable());
  EXPECT_FALSE(OtaRollbackService::shouldOfferCrashRecovery(state));
}

TEST(OtaRollbackService, FetchesTheCatalogueFromTheUpdateServer) {
  UpdateFixture f;
  tarvio::data::OperatorSettings settings;
  settings.updateDownloadHost = f.server.baseUrl();
  OtaRollbackService service(*f.database, tarvio::data::UpdateConfig(settings),
                             std::chrono::milliseconds(400));
  f.server.setFile(
      UpdateServer::kRollbackCatalog,
      R"({"android":{"stable_baseline":)" + entry("300.1.0+1", "stable_baseline") + "}}");
  EXPECT_EQ(versions(blockingWait(service.loadState(true, false)).choices),
            std::vector<std::string>{"300.1.0+1"});
  // Without the flag the service neither asks the server again nor falls back on the catalogue it
  // fetched a moment ago; the request count stays at one.
  EXPECT_TRUE(blockingWait(service.loadState(false, false)).choices.empty());
  EXPECT_EQ(f.server.requests(UpdateServer::kRollbackCatalog).size(), 1u);

  f.server.setFile(UpdateServer::kRollbackCatalog, "{}");  // empty: no catalogue
  EXPECT_TRUE(blockingWait(service.loadState(true, false)).choices.empty());
  f.server.removeFile(UpdateServer::kRollbackCatalog);  // 404: no catalogue
  EXPECT_TRUE(blockingWait(service.loadState(true, false)).choices.empty());
  // A numeric version is a malformed entry. Unlike an absent or empty catalogue, which quietly
  // gives no choices, it reaches the caller as an exception.
  f.server.setFile(UpdateServer::kRollbackCatalog,
                   R"({"android":{"stable_baseline":{"version":1}}})");
  EXPECT_ANY_THROW(blockingWait(service.loadState(true, false)));  // cannot be read
}

TEST(OtaRollbackService, InstallingAKeptPackageChecksItFirst) {
  UpdateFixture f;
  OtaRollbackService service(*f.database,
                             tarvio::data::UpdateConfig(tarvio::data::OperatorSettings{}));
  const QString kept = f.dir.filePath("kept.apk");
  QFile file(kept);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("package");
  file.close();
  const std::string digest = tarvio::settings::sha256OfFile(kept);

  // Turns the outcome into text whose prefix tells the exception type, and so how far the install
  // got: "rollback" for a refusal by the checks, "update" for a failure in the install step after
  // them.
  const auto failure = [&](OtaInstallRecord record) -> std::string {
    try {
      blockingWait(service.installRollback(std::move(record)));
    } catch (const tarvio::settings::OtaRollbackException& e) {
      return "rollback: " + e.message();
    } catch (const tarvio::data::AppUpdateException& e) {
      return "update: " + e.message();
    }
    return "none";
  };
  // Has an address but no kept file, so it is refused without a download.
  auto remote = local("300.1.0+1", "");
  remote.apk = "https://d.example/r.apk";
  EXPECT_EQ(failure(remote),
            "rollback: Rollback remote necesită descărcare — folosiți AppUpdateRepository");
  EXPECT_EQ(failure(local("300.1.0+1", f.dir.filePath("gone.apk").toStdString())),
            "rollback: APK arhivat lipsă: 300.1.0+1");
  auto wrong = local("300.1.0+1", kept.toStdString());
  wrong.sha256 = kDigest;
  EXPECT_EQ(failure(wrong), "rollback: Verificare SHA256 eșuată pentru 300.1.0+1");
  // The upper-case digest must still match, as hex digits carry no case. The "update" failure
  // proves it: the check was passed and only the platform's install step refused.
  auto right = local("300.1.0+1", kept.toStdString());
  right.sha256 = QString::fromStdString(digest).toUpper().toStdString();
  EXPECT_EQ(failure(right), "update: Instalare APK disponibilă doar pe Android");
}
