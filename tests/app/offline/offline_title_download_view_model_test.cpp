/*
 * Drives the save-offline button and the saved badge against real downloads from a loopback panel.
 * Each test creates a view model for one title, waits until its mode settles, then acts on it and
 * reads back the mode, the texts and the downloads list. The parental gate and the snack presenter
 * are replaced by recorders in the fixture, so tests can check what was asked and what was told.
 * Tests that write job rows directly must also bump the downloads tick, because the view models
 * learn of changes through it.
 */
#include "offline/offline_title_download_view_model.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/local/account_dao.h"
#include "frame/device/device_info_providers.h"
#include "frame/parental/request_adult_access.h"
#include "offline/offline_saved_badge_view_model.h"
#include "offline_frame_fixture.h"
#include "ui/controls/snack_messages.h"

// The save-offline controls and the saved badges over the program's container, signed in to the
// loopback panel, with a recording parental gate.
namespace {

using namespace tarvio;
using namespace tarvio::offline;
using data::OfflineContentType;
using data::OfflineDownloadStatus;
using support::blockingWait;
using Mode = OfflineTitleDownloadViewModel::Mode;

// One call to the parental gate; the defaulted comparison lets a test compare the whole list of
// calls at once.
struct Asked {
  std::string label;
  bool adult;
  std::optional<std::string> category;
  bool operator==(const Asked&) const = default;
};

class OfflineTitleDownloadTest : public ::testing::Test, public test::OfflineFrameFixture {
 protected:
  void SetUp() override {
    // The presenter is static and captures this fixture, so TearDown must clear it before the
    // fixture is destroyed.
    ui::SnackMessages::setPresenter(
        [this](const QString& text, std::chrono::milliseconds) { snacks.push_back(text); });
    // The container is rebuilt with the recording gate before signing in, so the session belongs
    // to the container the tests use.
    remake({frame::adultAccessGateProvider.overrideWithValue(frame::AdultAccessGate(
        [this](support::state::ProviderContainer&, std::string label, bool adult,
               std::optional<std::string> category, frame::GateCaller) -> QCoro::Task<bool> {
          asked.push_back({label, adult, category});
          co_return allow;
        }))});
    signIn();
    // The feature flag is read asynchronously; waiting here keeps the tests from starting while
    // the download controls are still switched off.
    ASSERT_TRUE(waitFor([&] {
      return frame::deviceFlag(container->read(frame::offlineDownloadFeatureEnabledProvider));
    }));
  }
  void TearDown() override { ui::SnackMessages::setPresenter({}); }

  // Makes the view model the way a page does, with the title's properties set before setTitle
  // names the movie. The adult flag and the category are there to be seen again in the gate's
  // record.
  std::unique_ptr<OfflineTitleDownloadViewModel> movie(std::int64_t id) {
    auto vm = std::make_unique<OfflineTitleDownloadViewModel>(*container);
    vm->setProperty("name", QStringLiteral("Film %1").arg(id));
    vm->setProperty("adult", true);
    vm->setProperty("categoryName", QStringLiteral("Acțiune"));
    vm->setTitle(false, id);
    return vm;
  }
  std::unique_ptr<OfflineTitleDownloadViewModel> episode(std::int64_t id) {
    auto vm = std::make_unique<OfflineTitleDownloadViewModel>(*container);
    vm->setProperty("name", QStringLiteral("Pilot"));
    vm->setProperty("seasonNumber", 1);
    vm->setProperty("episodeNumber", 3);
    vm->setProperty("seriesName", QStringLiteral("Serial"));
    vm->setTitle(true, id);
    return vm;
  }
  bool modeIs(OfflineTitleDownloadViewModel& vm, Mode mode) {
    return waitFor([&] { return vm.mode() == mode; });
  }
  // Puts a failed job straight into the database, so no download has to break. The row is written
  // behind the providers' backs, and the tick makes them read it again.
  OfflineDownloadItem failedJob(std::int64_t id, OfflineContentType type) {
    auto dao = container->read(offlineDownloadDaoProvider);
    auto job = blockingWait(dao->enqueue(accountId, "mp4", id, type, std::nullopt, "Eșuat"));
    blockingWait(dao->markFailed(job.id, "Server indisponibil"));
    container->notifier(offlineDownloadsTickProvider).update([](int t) { return t + 1; });
    return job;
  }

  std::vector<Asked> asked;
  std::vector<QString> snacks;
  // The gate reads this at each call, so a test can change the answer midway.
  bool allow = true;
};

TEST_F(OfflineTitleDownloadTest, AMovieStartsOnceThroughTheGateAndEndsSaved) {
  auto vm = movie(7);
  ASSERT_TRUE(modeIs(*vm, Mode::Start));
  vm->start();
  // Both conditions are needed: busy is also false before the start takes effect, and the mode
  // leaves Start once the job exists.
  ASSERT_TRUE(waitFor([&] { return !vm->busy() && vm->mode() != Mode::Start; }));
  vm->start();  // the title has its download now: nothing starts again
  EXPECT_EQ(asked, (std::vector<Asked>{{"offline_download:7", true, "Acțiune"}}));
  EXPECT_EQ(snacks, std::vector<QString>{QString::fromUtf8("„Film 7” — descărcare pornită")});
  idle();
  ASSERT_TRUE(modeIs(*vm, Mode::Saved));
  EXPECT_FALSE(vm->canPause());
  EXPECT_FALSE(vm->canResume());
  EXPECT_EQ(settled(offlineDownloadsListProvider).value()->size(), 1u);
}

TEST_F(OfflineTitleDownloadTest, ARefusedGateOrAClosedControlStartsOrTellsNothing) {
  allow = false;
  auto refused = movie(7);
  ASSERT_TRUE(modeIs(*refused, Mode::Start));
  refused->start();
  // Nothing is expected to happen, so there is no condition to wait for; the short spin gives a
  // wrong start time to show itself.
  FrameFixture::spin(50);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(refused->busy());
  EXPECT_TRUE(settled(offlineDownloadsListProvider).value()->empty());

  allow = true;
  auto closing = episode(3);
  ASSERT_TRUE(modeIs(*closing, Mode::Start));
  // The page goes while the enqueue runs: the queue's change tick comes before it returns.
  auto closeOnChange =
      container->listen(offlineDownloadsTickProvider, [&](const auto&, const auto&) {
        if (closing) closing->close();
      });
  closing->start();
  closing.reset();
  idle();
  FrameFixture::spin(50);
  // The gate was still asked, with the episode label and without adult flag or category, since
  // episode() sets neither. Only the message is held back once the page is gone.
  EXPECT_EQ(asked.back().label, "offline_episode:3");
  EXPECT_FALSE(asked.back().adult);
  EXPECT_EQ(asked.back().category, std::nullopt);
  EXPECT_TRUE(snacks.empty());
}

TEST_F(OfflineTitleDownloadTest, AnEpisodeNamesItsLabelAndAFullQueueTellsItsText) {
  connection = OfflineConnection::mobile;  // the jobs stay in the queue
  // The limit of 3 is reached by episodes 3, 4 and 5, which stay queued on the mobile connection.
  // Episode 6 is then the first to be refused.
  blockingWait(container->notifier(offlineDownloadSettingsProvider).save({.maxQueueItems = 3}));
  auto first = episode(3);
  ASSERT_TRUE(modeIs(*first, Mode::Start));
  first->start();
  ASSERT_TRUE(waitFor([&] { return !first->busy() && !snacks.empty(); }));
  EXPECT_EQ(snacks.back(), QString::fromUtf8("S01E03 — descărcare pornită"));
  ASSERT_TRUE(modeIs(*first, Mode::Progress));
  for (std::int64_t id = 4; id <= 5; ++id) {
    auto more = episode(id);
    ASSERT_TRUE(modeIs(*more, Mode::Start));
    more->start();
    ASSERT_TRUE(waitFor([&] { return !more->busy(); }));
  }
  auto full = episode(6);
  ASSERT_TRUE(modeIs(*full, Mode::Start));
  full->start();
  ASSERT_TRUE(waitFor([&] { return !full->busy(); }));
  EXPECT_TRUE(
      snacks.back().contains(QString::fromUtf8("Limită 3 descărcări active pentru acest client.")))
      << snacks.back().toStdString();
  EXPECT_EQ(full->mode(), Mode::Start) << "the button offers the start again";
}

TEST_F(OfflineTitleDownloadTest, AFailedMovieShowsItsErrorAnEpisodeOnlyItsControls) {
  failedJob(7, OfflineContentType::vod);
  failedJob(3, OfflineContentType::seriesEpisode);
  auto film = movie(7);
  auto ep = episode(3);
  ASSERT_TRUE(modeIs(*film, Mode::Progress));
  ASSERT_TRUE(modeIs(*ep, Mode::Progress));
  EXPECT_EQ(film->errorText(), QString::fromUtf8("Server indisponibil"));
  // The same stored error is present for the episode, but its view model gives an empty text.
  EXPECT_TRUE(ep->errorText().isEmpty());
  EXPECT_EQ(film->progressStatus(), QString::fromUtf8("Eșuat — poți relua"));
  EXPECT_TRUE(film->canResume());
  EXPECT_FALSE(film->canPause());
  EXPECT_LT(film->progress(), 0) << "the bar runs without a value at 0 %";
}

TEST_F(OfflineTitleDownloadTest, AnExpiredMovieOffersTheStartAgain) {
  auto job = failedJob(7, OfflineContentType::vod);
  auto db = blockingWait(database->database());
  // The status is forced by SQL on the row that failedJob made, and the tick after it makes the
  // providers see the change.
  db->execute("UPDATE offline_download_items SET status = 'expired' WHERE id = ?", job.id);
  container->notifier(offlineDownloadsTickProvider).update([](int t) { return t + 1; });
  auto film = movie(7);
  ASSERT_TRUE(modeIs(*film, Mode::Start));
  EXPECT_TRUE(film->errorText().isEmpty());
  film->start();
  ASSERT_TRUE(waitFor([&] { return !film->busy() && !snacks.empty(); }));
  idle();
  ASSERT_TRUE(modeIs(*film, Mode::Saved));
  // One row after a second start shows that the expired job was reused and not joined by a new
  // one.
  EXPECT_EQ(settled(offlineDownloadsListProvider).value()->size(), 1u) << "the same job again";
}

TEST_F(OfflineTitleDownloadTest, TheProgressControlsReadTheLiveMapAtMostOncePerInterval) {
  auto dao = container->read(offlineDownloadDaoProvider);
  auto job = blockingWait(
      dao->enqueue(accountId, "mp4", 7, OfflineContentType::vod, std::nullopt, "Rulează"));
  blockingWait(dao->markDownloading(job.id));
  container->notifier(offlineDownloadsTickProvider).update([](int t) { return t + 1; });
  auto film = movie(7);
  ASSERT_TRUE(modeIs(*film, Mode::Progress));
  int redraws = 0;
  QObject::connect(film.get(), &OfflineTitleDownloadViewModel::changed, [&] { ++redraws; });
  auto& live = container->notifier(offlineDownloadLiveProgressProvider);
  // Sends fifty updates in one turn of the event loop, each 10 bytes further. chunks(1) ends at
  // 500 of 1000 bytes and chunks(51) at 1000 of 1000.
  const auto chunks = [&](std::int64_t from) {
    for (std::int64_t i = from; i < from + 50; ++i) {
      live.set({{job.id, {.bytesReceived = i * 10, .bytesTotal = 1000, .bytesPerSecond = 2048}}});
    }
  };
  chunks(1);
  // No events have run since the updates, so a redraw counted here would have been made directly
  // inside set().
  EXPECT_EQ(redraws, 0) << "no redraw per chunk";
  ASSERT_TRUE(waitFor([&] { return !film->speed().isEmpty(); }));
  EXPECT_EQ(redraws, 1);
  // Sizes are rounded to whole KB: 500 bytes is about 0.49 KB and shows as 0, while 1000 bytes is
  // about 0.98 KB and shows as 1.
  EXPECT_EQ(film->sizeRow(), QString::fromUtf8("0 KB / 1 KB"));
  // The last of the fifty updates wins: 500 of 1000 gives 50%, and 2048 bytes per second gives 2.0
  // KB/s.
  EXPECT_EQ(film->progressStatus(), QString::fromUtf8("Se descarcă (50%) · 2.0 KB/s"));

  // Without spacing, the chunks of one turn still make one redraw.
  film->setLiveIntervalMs(0);
  redraws = 0;
  chunks(51);
  EXPECT_EQ(redraws, 0);
  ASSERT_TRUE(waitFor([&] { return redraws > 0; }));
  // waitFor returns at the first redraw, so the extra spin lets a second one show up before the
  // count is checked.
  FrameFixture::spin(20);
  EXPECT_EQ(redraws, 1);
  // All bytes are in but the job is still marked downloading, so the percentage stops at 99 until
  // the job is completed.
  EXPECT_EQ(film->progressStatus(), QString::fromUtf8("Se descarcă (99%) · 2.0 KB/s"))
      << "1,000 of 1,000 while downloading";
  live.set({});
}

TEST_F(OfflineTitleDownloadTest, TheBadgeShowsOnlyTheSignedInAccountsSavedTitles) {
  auto dao = container->read(offlineDownloadDaoProvider);
  data::AccountUpsert bob;
  bob.serverUrl = "http://127.0.0.1:1";
  bob.username = "bob";
  data::AccountDao accounts(*database);
  const std::int64_t otherId = blockingWait(accounts.upsertAccount(bob)).id;
  auto theirs = blockingWait(
      dao->enqueue(otherId, "mp4", 8, OfflineContentType::vod, std::nullopt, "Al altcuiva"));
  // Title 8 is fully saved, but for the other account; a badge that matched on the content id
  // alone would show it.
  blockingWait(dao->markCompleted(otherId, "00", "8.mp4", 10, theirs.id, "movies/8.mp4"));
  data::VodStream mine;
  mine.streamId = 7;
  mine.name = "Al meu";
  mine.containerExtension = "mp4";
  blockingWait(enqueueOfflineMovie(*container, mine));
  idle();
  OfflineSavedBadgeViewModel savedHere(*container, false, 7);
  OfflineSavedBadgeViewModel savedElsewhere(*container, false, 8);
  OfflineSavedBadgeViewModel episodeOfSameId(*container, true, 7);
  // Waiting for the badge that must appear first means the two checks after it run on loaded data,
  // not on an empty start state.
  ASSERT_TRUE(waitFor([&] { return savedHere.shown(); }));
  EXPECT_FALSE(savedElsewhere.shown());
  // Movie 7 is saved, and episode 7 has the same number; the content type has to match too.
  EXPECT_FALSE(episodeOfSameId.shown());
}

}  // namespace
