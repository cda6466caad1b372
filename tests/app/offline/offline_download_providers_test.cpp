/*
 * Runs the offline download providers and the functions built on them inside one container, first
 * with no session and then signed in. The tests queue films, let the worker drain with idle(), and
 * then compare what the list, stats, index, settings and live progress providers report with the
 * rows and files behind them. Providers settle asynchronously, so values are read through
 * settled() or polled with waitFor() where a refresh has to arrive first. Anything that decides
 * whether jobs run, such as the connection, is set before the first film is queued.
 */
#include "offline/offline_download_providers.h"

#include <cstdint>
#include <exception>
#include <string>

#include <gtest/gtest.h>

#include <QFileInfo>

#include "frame/common/state_error.h"
#include "frame/playback/offline_play_path_slot.h"
#include "offline_frame_fixture.h"

// The offline providers and operations in the program's container, signed in to the loopback
// panel whose movie addresses serve the files.
namespace {

using namespace tarvio;
using namespace tarvio::offline;
using data::OfflineDownloadStatus;
using support::blockingWait;

constexpr std::int64_t kGiB = 1073741824;

// The stream type stays at its default here; the slot test changes that one field to show that the
// id alone does not select a saved file.
data::VodStream movie(std::int64_t id) {
  data::VodStream stream;
  stream.streamId = id;
  stream.name = "Film " + std::to_string(id);
  stream.containerExtension = "mp4";
  return stream;
}

class OfflineDownloadProvidersTest : public ::testing::Test,
                                     public offline::test::OfflineFrameFixture {};

TEST_F(OfflineDownloadProvidersTest, WithoutASessionTheViewsAreEmptyAndTheActionsDoNothing) {
  auto& c = *container;
  EXPECT_TRUE(settled(offlineDownloadsListProvider).value()->empty());
  EXPECT_EQ(settled(offlineDownloadStatsProvider).value()->usedBytes, 0);
  EXPECT_EQ(*settled(offlineCompletedIndexProvider).value(), OfflineCompletedIndex{});
  EXPECT_EQ(*settled(offlineDownloadForVodProvider(7)).value(), std::nullopt);
  EXPECT_EQ(*settled(offlineDownloadForEpisodeProvider(7)).value(), std::nullopt);
  EXPECT_EQ(*settled(offlineDownloadSettingsProvider).value(),
            OfflineDownloadSettings::defaults(0));

  // The tick is compared before and after the save: without an account nothing may be signalled as
  // changed, and the published wifiOnly keeps its default of true.
  const int tick = c.read(offlineDownloadsTickProvider);
  blockingWait(c.notifier(offlineDownloadSettingsProvider).save({.wifiOnly = false}));
  EXPECT_EQ(c.read(offlineDownloadsTickProvider), tick);
  EXPECT_TRUE(c.read(offlineDownloadSettingsProvider).value()->wifiOnly);

  // Queueing is the one action here that reports the missing session by throwing. ADD_FAILURE does
  // not leave the test, so the checks below still run.
  try {
    blockingWait(enqueueOfflineMovie(c, movie(7)));
    ADD_FAILURE() << "queued without a session";
  } catch (const frame::StateError& e) {
    EXPECT_STREQ(e.what(), "Nu ești autentificat.");
  }
  EXPECT_EQ(blockingWait(resolveOfflinePlayPath(c, movie(7))), std::nullopt);
  blockingWait(resumeOfflineDownloadsForSession(c));  // nothing to resume, no error
}

TEST_F(OfflineDownloadProvidersTest, ACompletedMovieEntersTheIndexAndLeavesItOnDelete) {
  signIn();
  auto& c = *container;
  // The index is computed once while it is still empty, so the wait below shows that a finished
  // job refreshes it.
  settled(offlineCompletedIndexProvider);
  const int tick = c.read(offlineDownloadsTickProvider);
  const auto job = blockingWait(enqueueOfflineMovie(c, movie(7)));
  idle();
  EXPECT_GT(c.read(offlineDownloadsTickProvider), tick);
  EXPECT_TRUE(c.read(offlineDownloadLiveProgressProvider).empty()) << "no entry once it ended";

  // The index may still be reloading when the worker is idle, hence the polling; isData() has to
  // hold before value() is read.
  ASSERT_TRUE(waitFor([&] {
    const auto index = c.read(offlineCompletedIndexProvider);
    return index.isData() && index.value()->vodIds.contains(7);
  }));
  EXPECT_TRUE(c.read(offlineCompletedIndexProvider).value()->episodeIds.empty());
  const auto item = settled(offlineDownloadForVodProvider(7)).value();
  // The provider's value points to an optional, so one dereference gives the optional itself; it
  // must hold a row before the next lines read its fields.
  ASSERT_TRUE(*item);
  EXPECT_EQ((*item)->status, OfflineDownloadStatus::completed);
  EXPECT_GT(settled(offlineDownloadStatsProvider).value()->usedBytes, 0);
  const auto path = blockingWait(resolveOfflinePlayPath(c, movie(7)));
  ASSERT_TRUE(path);
  EXPECT_TRUE(QFileInfo(*path).isFile());
  EXPECT_TRUE(path->startsWith(documents()));

  blockingWait(deleteOfflineDownload(c, job));
  ASSERT_TRUE(waitFor([&] {
    const auto index = c.read(offlineCompletedIndexProvider);
    return index.isData() && index.value()->vodIds.empty();
  }));
  EXPECT_TRUE(settled(offlineDownloadsListProvider).value()->empty());
  EXPECT_FALSE(QFileInfo::exists(*path));
}

TEST_F(OfflineDownloadProvidersTest, AJobThatDoesNotRunHasNoLiveEntryAndAFullQueueRefuses) {
  connection = OfflineConnection::mobile;  // Wi-Fi only keeps every job from running
  signIn();
  auto& c = *container;
  // Only maxQueueItems is named, so wifiOnly keeps its default and the three jobs stay unfinished.
  // They fill the limit of 3 exactly, and film 4 must be refused.
  blockingWait(c.notifier(offlineDownloadSettingsProvider).save({.maxQueueItems = 3}));
  for (std::int64_t id = 1; id <= 3; ++id) blockingWait(enqueueOfflineMovie(c, movie(id)));
  idle();
  EXPECT_TRUE(c.read(offlineDownloadLiveProgressProvider).empty());
  const auto jobs = *settled(offlineDownloadsListProvider).value();
  ASSERT_EQ(jobs.size(), 3u);
  for (const auto& job : jobs) EXPECT_NE(job.status, OfflineDownloadStatus::downloading);
  try {
    blockingWait(enqueueOfflineMovie(c, movie(4)));
    ADD_FAILURE() << "a fourth job was admitted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Limită 3 descărcări active pentru acest client.");
  }
}

TEST_F(OfflineDownloadProvidersTest, SavingOneSettingKeepsTheOthers) {
  signIn();
  auto& c = *container;
  settled(offlineDownloadSettingsProvider);
  auto& settings = c.notifier(offlineDownloadSettingsProvider);
  blockingWait(settings.save({.maxStorageBytes = 5 * kGiB, .notifyOnComplete = false}));
  blockingWait(settings.save({.maxQueueItems = 20}));
  blockingWait(settings.save({.wifiOnly = false}));
  // Read through the DAO, this is what was persisted: each save named other fields, and the row
  // must hold the sum of all three. The provider is compared with it afterwards.
  const auto stored = blockingWait(c.read(offlineDownloadDaoProvider)->getSettings(accountId));
  EXPECT_EQ(stored, (OfflineDownloadSettings{.accountId = accountId,
                                             .wifiOnly = false,
                                             .maxStorageBytes = 5 * kGiB,
                                             .notifyOnComplete = false,
                                             .maxQueueItems = 20}));
  EXPECT_EQ(*c.read(offlineDownloadSettingsProvider).value(), stored) << "published at once";
}

TEST_F(OfflineDownloadProvidersTest, ThePlayersSlotFindsTheSavedFileOfItsKindOnly) {
  EXPECT_EQ(blockingWait(container->read(frame::offlinePlayPathSlotProvider)(movie(7))),
            std::nullopt)
      << "unfilled, nothing is saved";
  // The override has to be in place before the slot is read again, so the container reference is
  // taken only after remake().
  remake({offlinePlayPathSlotOverride()});
  signIn();
  auto& c = *container;
  blockingWait(enqueueOfflineMovie(c, movie(7)));
  idle();
  const auto slot = c.read(frame::offlinePlayPathSlotProvider);
  const auto path = blockingWait(slot(movie(7)));
  ASSERT_TRUE(path);
  EXPECT_TRUE(QFileInfo(*path).isFile());
  auto asEpisode = movie(7);
  asEpisode.streamType = "series_episode";
  EXPECT_EQ(blockingWait(slot(asEpisode)), std::nullopt);
}

TEST_F(OfflineDownloadProvidersTest, TheStartUpResumesAJobAProcessLeftRunning) {
  signIn();
  auto& c = *container;
  // The row is written through the DAO, not the enqueue function, and then marked as downloading,
  // which imitates a process that ended in mid-transfer. The resume call must make it runnable
  // again.
  auto dao = c.read(offlineDownloadDaoProvider);
  const auto job = blockingWait(
      dao->enqueue(accountId, "mp4", 9, data::OfflineContentType::vod, std::nullopt, "Film 9"));
  blockingWait(dao->markDownloading(job.id));
  blockingWait(resumeOfflineDownloadsForSession(c));
  idle();
  EXPECT_EQ(blockingWait(dao->findById(job.id))->status, OfflineDownloadStatus::completed);
}

}  // namespace
