/*
 * Exercises the update notifier against a local update server, a temporary database and a launcher
 * that records what it is asked to start. A notifier passes work to its repository and publishes
 * state to listeners; the tests record those states to judge their order as well as the final one.
 * Downloads go from server to update folder to launcher, and a failure at each stage leaves
 * different traces in the state and on disk. Recorders are declared after the notifier they watch,
 * because they unregister from it when destroyed.
 */
#include "settings/app_update_notifier.h"

#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/settings/update_test_fixture.h"
#include "data/local/update_settings_dao.h"
#include "settings/app_update_providers.h"
#include "settings/windows_only_installer_launcher.h"
#include "support/state/provider_container.h"

using tarvio::data::AppUpdateManifest;
using tarvio::data::OtaInstallRecord;
using tarvio::settings::AppUpdateNotifier;
using tarvio::settings::AppUpdateState;
using tarvio::settings::test::readManifest;
using tarvio::settings::test::UpdateFixture;
using tarvio::support::blockingWait;
using tarvio::test_panel::UpdateServer;

namespace {

// Expected when the install step cannot be carried out, both for an ordinary update and for a
// catalogue rollback.
constexpr const char* kNotFinished = "Actualizarea nu a putut fi finalizată. (OTA-002)";

// Moves on a fixed step each time it is read, so that every progress report lands at a known
// time.
class SteppingClock : public tarvio::support::Clock {
 public:
  explicit SteppingClock(std::int64_t step) : m_step(step) {}
  std::int64_t nowMs() const override {
    // Returns the time before the step, so the first read gives 1000. With a step of 70, three
    // reads give 1000, 1070 and 1140, and peek() then shows 1210.
    const auto now = m_now;
    m_now += m_step;
    return now;
  }
  // Looks at the time without advancing it, so the number of reads can be worked out afterwards.
  std::int64_t peek() const { return m_now; }

 private:
  std::int64_t m_step;
  // Mutable because nowMs() is const in the clock interface, yet has to advance the time.
  mutable std::int64_t m_now = 1000;
};

// Every state the notifier published, in order.
struct Published {
  explicit Published(AppUpdateNotifier& n) : notifier(n) {
    // The listener captures this, which is why copying is deleted: a copy would share the id and
    // remove the listener twice.
    id = n.addListener([this] { states.push_back(notifier.state()); });
  }
  // Needs a living notifier, so an instance must go out of scope before the notifier does.
  ~Published() { notifier.removeListener(id); }
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;
  AppUpdateNotifier& notifier;
  std::vector<AppUpdateState> states;
  tarvio::support::state::ChangeNotifier::ListenerId id{};
};

class UpdateNotifier : public ::testing::Test {
 protected:
  AppUpdateManifest installer(std::int64_t size, const std::string& name = "setup.exe",
                              UpdateServer::Delivery delivery = {}) {
    // The digest returned for the served package goes into the manifest, so an undisturbed
    // download passes verification. A delivery option can then spoil the transfer without touching
    // the manifest.
    const auto digest = f.server.addPackage(name, size, delivery);
    return readManifest(UpdateServer::manifest("300.9.0+1", f.server.urlOf(name), digest));
  }
  UpdateFixture f;
};

}  // namespace

TEST_F(UpdateNotifier, LoadsAndChecks) {
  f.server.setFile(UpdateServer::kStableManifest, f.installerManifest("300.9.0+1", "setup.exe"));
  f.server.setFile(UpdateServer::kBetaManifest, f.installerManifest("300.8.0+1", "beta.exe"));
  AppUpdateNotifier notifier(f.repository());
  blockingWait(notifier.load());
  EXPECT_TRUE(notifier.state().isLoaded);
  EXPECT_EQ(notifier.state().currentVersion, "300.2.179+3257");
  ASSERT_TRUE(notifier.state().rollbackState);
  EXPECT_EQ(notifier.state().settings.channel, "stable");

  // Registered after the load, so the first recorded state belongs to the check.
  Published published(notifier);
  const auto result = blockingWait(notifier.checkForUpdate());
  ASSERT_TRUE(result.manifest);
  // At least one state for the start and one for the end; a check that published just its result
  // would fail here.
  ASSERT_GE(published.states.size(), 2u);
  EXPECT_TRUE(published.states.front().isChecking);
  EXPECT_FALSE(notifier.state().isChecking);
  EXPECT_EQ(notifier.state().checkResult, result);
  EXPECT_FALSE(notifier.state().error);

  // Setting the stored channel again saves it and checks once more.
  const auto before = f.server.requests(UpdateServer::kStableManifest).size();
  blockingWait(notifier.setChannel("stable"));
  EXPECT_EQ(f.server.requests(UpdateServer::kStableManifest).size(), before + 1);
  blockingWait(notifier.setAutoCheck(false));
  blockingWait(notifier.snoozeUpdateOffer("300.9.0+1"));
  // Reads the database directly, so the last comparison shows that the state in memory kept pace
  // with what the three setters saved. The check time must also survive those later saves.
  tarvio::data::UpdateSettingsDao dao(*f.database);
  const auto stored = blockingWait(dao.getSettings());
  EXPECT_FALSE(stored.autoCheck);
  EXPECT_EQ(stored.snoozedUpdateVersion, "300.9.0+1");
  EXPECT_TRUE(stored.lastCheckAt);
  EXPECT_EQ(notifier.state().settings, stored);
}

TEST_F(UpdateNotifier, ASettingsReadFailureNeverLeavesTheCheckRunning) {
  // A database folder under a plain file cannot open.
  const QString blocker = f.dir.filePath("blocker");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Constructing the helper does not yet fail; the error appears when the notifier first needs the
  // settings.
  tarvio::data::DatabaseHelper broken(blocker + "/db");
  AppUpdateNotifier notifier(
      std::make_shared<tarvio::settings::AppUpdateRepository>(broken, f.options()));
  {
    // A load that fails reaches the caller and publishes nothing, not even a part.
    Published published(notifier);
    EXPECT_ANY_THROW(blockingWait(notifier.load()));
    EXPECT_TRUE(published.states.empty());
  }
  // The exception still reaches the caller, but the running flag must be taken back and the error
  // text set first, or the state would show a check that never ends.
  EXPECT_ANY_THROW(blockingWait(notifier.checkForUpdate()));
  EXPECT_FALSE(notifier.state().isChecking);
  EXPECT_EQ(notifier.state().error, "Actualizarea nu a putut fi verificată. (OTA-001)");
}

TEST(AppUpdateStateCopy, ReplacesWhatItIsGivenAndEmptiesOnlyByItsFlags) {
  AppUpdateState state;
  state.error = "old";
  state.downloadProgress = tarvio::settings::DownloadProgress{.received = 10, .total = 100};
  state.currentVersion = "1.0.0";
  const auto kept = state.copyWith({.isChecking = true});
  EXPECT_TRUE(kept.isChecking);
  EXPECT_EQ(kept.error, "old");  // an absent field keeps its value
  EXPECT_EQ(kept.downloadProgress, state.downloadProgress);
  EXPECT_EQ(kept.currentVersion, "1.0.0");
  // An absent value means "keep", so emptying an optional field needs its own flag.
  const auto cleared = state.copyWith({.clearError = true, .clearDownloadProgress = true});
  EXPECT_FALSE(cleared.error);
  EXPECT_FALSE(cleared.downloadProgress);
  // A cleared field that is also given takes the given value.
  EXPECT_EQ(state.copyWith({.error = "new", .clearError = true}).error, "new");
  EXPECT_EQ(state.copyWith({.error = std::nullopt, .clearError = true}).error, std::nullopt);
}

TEST_F(UpdateNotifier, PublishesTheFirstReportThenOnlyEvery200MsAndTheCompleteOne) {
  // At 70 ms a read, reports after a shown one come 70, 140 and 210 ms later, so the third is the
  // first to pass the 200 ms limit.
  SteppingClock clock(70);
  AppUpdateNotifier notifier(f.repository(), clock);
  const auto manifest = installer(3 * 1024 * 1024);
  Published published(notifier);
  blockingWait(notifier.downloadAndInstall(manifest));

  std::vector<tarvio::settings::DownloadProgress> shown;
  for (const auto& s : published.states) {
    // States published for other reasons can repeat the last progress, so equal neighbours count
    // once.
    if (s.downloadProgress && (shown.empty() || shown.back() != *s.downloadProgress)) {
      shown.push_back(*s.downloadProgress);
    }
  }
  // Recovers the number of clock reads, one for each report. If the clock ends at 1700, that is
  // 700 / 70 = 10 reports, and the bound below allows (10 + 2) / 3 = 4 shown, not counting the
  // complete one.
  const int reports = static_cast<int>((clock.peek() - 1000) / 70);
  ASSERT_GE(reports, 4) << "too few blocks to see the rule";
  ASSERT_FALSE(shown.empty());
  EXPECT_LT(static_cast<int>(shown.size()), reports);
  EXPECT_TRUE(shown.back().isComplete());
  // Every 70 ms a report: those shown (but the complete one) lie at least 200 ms apart, so at
  // most one in three is shown.
  EXPECT_LE(static_cast<int>(shown.size()) - 1, (reports + 2) / 3);
  EXPECT_FALSE(notifier.state().isDownloading);
  EXPECT_FALSE(notifier.state().downloadProgress);
  EXPECT_FALSE(notifier.state().error);
  // Exactly one start: the complete report must not trigger a second launch.
  ASSERT_EQ(f.launcher->starts.size(), 1u);
  EXPECT_EQ(f.launcher->starts[0].arguments,
            (QStringList{"/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}));
}

TEST_F(UpdateNotifier, ARetryAfterAFailureStartsWithoutProgress) {
  AppUpdateNotifier notifier(f.repository());
  // The server cuts this package short, so the download fails before anything could be installed.
  const auto broken =
      installer(2 * 1024 * 1024, "cut.exe", UpdateServer::Delivery{.truncate = true});
  Published published(notifier);
  blockingWait(notifier.downloadAndInstall(broken));
  EXPECT_FALSE(notifier.state().isDownloading);
  EXPECT_FALSE(notifier.state().downloadProgress);
  EXPECT_TRUE(notifier.state().error);
  // A failed download leaves no file under the final name, so a partial installer cannot be
  // mistaken for a finished one.
  EXPECT_FALSE(QFileInfo::exists(f.updateFolder() + "/tarvio_update.exe"));
  EXPECT_TRUE(f.launcher->starts.empty());

  // Cleared so that front() is the first state of the retry. That state must already be free of
  // the old error and progress, not just the final one.
  published.states.clear();
  const auto good = installer(64 * 1024);
  blockingWait(notifier.downloadAndInstall(good));
  ASSERT_FALSE(published.states.empty());
  EXPECT_TRUE(published.states.front().isDownloading);
  EXPECT_FALSE(published.states.front().downloadProgress);
  EXPECT_FALSE(published.states.front().error);
  EXPECT_EQ(f.launcher->starts.size(), 1u);
}

TEST_F(UpdateNotifier, OnLinuxTheVerifiedInstallerStaysAndTheUserIsTold) {
  auto options = f.options();
  // Replaces the recording launcher, so the failure comes from the launch and not from the
  // download. Unlike the truncated case, the finished file is therefore kept.
  options.launcher = std::make_shared<tarvio::settings::WindowsOnlyInstallerLauncher>();
  AppUpdateNotifier notifier(f.repository(options));
  blockingWait(notifier.downloadAndInstall(installer(64 * 1024)));
  EXPECT_EQ(notifier.state().error, kNotFinished);
  EXPECT_TRUE(QFileInfo::exists(f.updateFolder() + "/tarvio_update.exe"));
}

TEST_F(UpdateNotifier, DisposedMidDownloadItPublishesNothingAndStartsNothing) {
  // Held by pointer so that it can be destroyed while its download is still running.
  auto notifier = std::make_unique<AppUpdateNotifier>(f.repository());
  bool disposed = false;
  int afterDisposal = 0;
  notifier->addListener([&] {
    if (disposed) ++afterDisposal;
  });
  auto* raw = notifier.get();
  raw->addListener([&] {
    if (!disposed && raw->state().downloadProgress) {
      // Raised before the deletion takes place, so a state published between the two would be
      // counted as well.
      disposed = true;
      // Deletion is queued because this listener runs inside the notifier's own publishing;
      // resetting it here would destroy the object while it is still calling its listeners.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [&] { notifier.reset(); }, Qt::QueuedConnection);
    }
  });
  // The task is held outside the notifier and outlives it, so it must still finish after the
  // deletion or this wait would hang.
  auto running = raw->downloadAndInstall(installer(4 * 1024 * 1024));
  blockingWait(std::move(running));
  EXPECT_TRUE(disposed);
  EXPECT_FALSE(notifier);
  EXPECT_EQ(afterDisposal, 0);
  EXPECT_TRUE(f.launcher->starts.empty());
}

TEST_F(UpdateNotifier, RollbackChoices) {
  AppUpdateNotifier notifier(f.repository());
  Published published(notifier);
  // The record carries just a version, with no archived package behind it. The refusal comes
  // before any work starts, so no published state may show a rollback in progress.
  blockingWait(notifier.rollbackToVersion(OtaInstallRecord{.version = "300.1.0+1"}));
  EXPECT_EQ(notifier.state().error, "Nicio versiune arhivată");
  for (const auto& s : published.states) EXPECT_FALSE(s.isRollingBack);

  // A catalogue choice is downloaded and verified, and the install step ends it here.
  const std::string digest = f.server.addPackage("old.apk", 128 * 1024);
  const auto choice = OtaInstallRecord::fromCatalog("stable", f.server.urlOf("old.apk"),
                                                    "Stable baseline", digest, "300.1.0+1");
  // Drops the states of the refused attempt, so front() is the first one of the catalogue
  // rollback.
  published.states.clear();
  blockingWait(notifier.rollbackToVersion(choice));
  ASSERT_FALSE(published.states.empty());
  EXPECT_TRUE(published.states.front().isRollingBack);
  EXPECT_FALSE(notifier.state().isRollingBack);
  // The package arrived and passed verification, so the error belongs to the install step, and the
  // file stays in the update folder.
  EXPECT_EQ(notifier.state().error, kNotFinished);
  EXPECT_EQ(f.server.requests("old.apk").size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(f.updateFolder() + "/tarvio_update.apk"));
}

TEST_F(UpdateNotifier, RefreshesTheCatalogueThroughTheProvider) {
  // The package named here is not put on the server: a refresh has to build the choice from the
  // catalogue entry alone.
  f.server.setFile(UpdateServer::kRollbackCatalog,
                   R"({"android":{"stable_baseline":{"version":"300.1.0+1","apk":")" +
                       f.server.urlOf("old.apk") + R"(","sha256":")" + std::string(64, 'c') +
                       R"(","role":"stable_baseline"}}})");
  auto repository = f.repository();
  tarvio::support::state::ProviderContainer container(
      {tarvio::settings::appUpdateRepositoryProvider.overrideWithValue(repository)});
  // Taken from the container, so the refreshed state is the one that read() returns below.
  auto& notifier = container.notifier(tarvio::settings::appUpdateProvider);
  blockingWait(notifier.refreshRollbackCatalog());
  const auto state = container.read(tarvio::settings::appUpdateProvider);
  ASSERT_TRUE(state.rollbackState);
  ASSERT_EQ(state.rollbackState->choices.size(), 1u);
  EXPECT_EQ(state.rollbackState->choices[0].channelLabel(), "Stable baseline");
}
