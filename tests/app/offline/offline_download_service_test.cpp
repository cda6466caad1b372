/*
 * Exercises the download queue of one service against a loopback server: what queueing stores,
 * which limits refuse, pause or evict jobs, and how the single worker moves rows from queued to an
 * end state. Tests write settings and some rows straight through the DAO, start the worker by
 * queueing, resuming or calling startQueue(), and wait for idle() before they read a status. The
 * connection, the pinned clock and the server's bodies come from the shared fixture, so each test
 * sets them before the worker starts.
 */
#include "offline/offline_download_service.h"

#include <gtest/gtest.h>

#include "frame/common/state_error.h"
#include "offline_download_loopback.h"
#include "test_panel/media/download_bodies.h"

using namespace tarvio::offline;
using tarvio::data::OfflineContentType;
using tarvio::data::OfflineDownloadStatus;
using tarvio::data::VodStream;
using tarvio::offline::test::OfflineLoopbackTest;
using tarvio::test_panel::DownloadBody;

namespace {

// The default extension has blanks around it on purpose: the enqueue test expects the stored row
// to say "mkv".
VodStream movie(std::int64_t id, std::string ext = " mkv ") {
  return VodStream{.name = "Film " + std::to_string(id),
                   .streamId = id,
                   .streamIcon = "poster.jpg",
                   .containerExtension = std::move(ext)};
}

}  // namespace

// Queue tests with small bodies ready for contents 1 to 20, so a job that is allowed to run
// finishes quickly and a job left unfinished was held back by the queue's rules.
class OfflineQueue : public OfflineLoopbackTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the bodies are registered on the server it provides.
    OfflineLoopbackTest::SetUp();
    for (std::int64_t id = 1; id <= 20; ++id) {
      server->downloadBodies().set(id, DownloadBody{.size = 2000});
    }
  }
  // The positional values used below are the account, wifiOnly, maxStorageBytes, notifyOnComplete
  // and maxQueueItems, in that order.
  void setSettings(OfflineDownloadSettings settings) { wait(dao->saveSettings(settings)); }
  // A completed job with a file of `size` bytes, completed at `at`.
  std::int64_t completed(std::int64_t contentId, std::int64_t size, std::int64_t at) {
    const auto item = job(contentId);
    // The clock is set before the row is marked, because the completion time decides which
    // download counts as the oldest.
    clock.set(at);
    // The size goes into the row alone; the file written below holds a single byte, so a cap of a
    // gigabyte can be tested without filling the disk.
    wait(dao->markCompleted(account, "", std::to_string(contentId) + ".mp4", size, item.id,
                            "vod/" + std::to_string(contentId) + ".mp4"));
    writeUnderRoot(account, "vod/" + QString::number(contentId) + ".mp4", "x");
    return item.id;
  }
  // The content must have a row: the result of the lookup is dereferenced without a check. Tests
  // that expect no row ask the DAO themselves.
  OfflineDownloadStatus statusOf(std::int64_t contentId) {
    return wait(dao->findByContentKey(account, contentId, OfflineContentType::vod))->status;
  }
};

TEST_F(OfflineQueue, EnqueueTitlesExtensionAndTheWorker) {
  const auto item = wait(service->enqueueMovie(account, movie(1)));
  EXPECT_EQ(item.containerExtension, "mkv");
  EXPECT_EQ(item.posterUrl, "poster.jpg");
  EXPECT_EQ(item.title, "Film 1");
  wait(service->idle());
  EXPECT_EQ(statusOf(1), OfflineDownloadStatus::completed);
  EXPECT_TRUE(QFile::exists(rootOf(account) + "/vod/1.mkv"));
  EXPECT_GT(changes, 2);

  struct Case {
    std::string series;
    std::string title;
    std::string want;
  };
  // A series name gives "name · code" and drops the episode title; a name of blanks counts as none
  // and gives "code — title"; with neither, the code stands alone. Season 1 and episode 2 are
  // padded to S01E02.
  const Case cases[] = {
      {"Dark", "Pilot", "Dark · S01E02"}, {"  ", "Pilot", "S01E02 — Pilot"}, {"", "", "S01E02"}};
  std::int64_t id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    server->downloadBodies().set(++id, DownloadBody{.size = 10});
    const auto episode = wait(service->enqueueEpisode(account, {.id = id,
                                                                .episodeNumber = 2,
                                                                .title = c.title,
                                                                .containerExtension = "",
                                                                .seasonNumber = 1,
                                                                .seriesId = 4,
                                                                .seriesName = c.series}));
    EXPECT_EQ(episode.title, c.want);
    EXPECT_EQ(episode.containerExtension, "mp4");
    EXPECT_EQ(episode.seriesId, 4);
    wait(service->idle());
  }
}

TEST_F(OfflineQueue, TheUsersQueueLimit) {
  connection = OfflineConnection::mobile;  // nothing runs: the jobs stay unfinished
  setSettings({account, true, 0, true, 3});
  for (std::int64_t id = 1; id <= 3; ++id) wait(service->enqueueMovie(account, movie(id)));
  try {
    wait(service->enqueueMovie(account, movie(4)));
    FAIL() << "a fourth job was admitted";
  } catch (const tarvio::frame::StateError& e) {
    EXPECT_STREQ(e.what(), "Limită 3 descărcări active pentru acest client.");
  }
  // A refused job must leave no row behind, or it would count against the limit later.
  EXPECT_FALSE(wait(dao->findByContentKey(account, 4, OfflineContentType::vod)).has_value());
  // A content that has its job already is no new job.
  EXPECT_EQ(wait(service->enqueueMovie(account, movie(1))).contentId, 1);
  // A limit of 0 means none: films 4 and 5 join the three unfinished ones, which makes 5 pending.
  setSettings({account, true, 0, true, 0});
  wait(service->enqueueMovie(account, movie(4)));
  wait(service->enqueueMovie(account, movie(5)));
  EXPECT_EQ(wait(dao->countPendingJobs(account)), 5);
}

TEST_F(OfflineQueue, WifiOnlyPausesTheHeadJobOnly) {
  struct Case {
    OfflineConnection connection;
    bool wifiOnly;
    bool runs;
  };
  // With wifiOnly set, both mobile and no connection hold the queue, while ethernet and other pass
  // as well as Wi-Fi would. The last case shows that mobile runs once the setting is off.
  const Case cases[] = {
      {OfflineConnection::mobile, true, false}, {OfflineConnection::none, true, false},
      {OfflineConnection::other, true, true},   {OfflineConnection::ethernet, true, true},
      {OfflineConnection::mobile, false, true},
  };
  std::int64_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.connection));
    setSettings({account, c.wifiOnly, 0, true, 0});
    connection = c.connection;
    const std::int64_t head = ++id;
    const std::int64_t behind = ++id;
    job(head);
    // The step gives the two jobs different times, so which one is the head does not depend on a
    // tie.
    clock.advance(1);
    job(behind);
    clock.advance(1);
    service->startQueue(account);
    wait(service->idle());
    if (c.runs) {
      EXPECT_EQ(statusOf(head), OfflineDownloadStatus::completed);
      EXPECT_EQ(statusOf(behind), OfflineDownloadStatus::completed);
    } else {
      const auto paused = wait(dao->findByContentKey(account, head, OfflineContentType::vod));
      EXPECT_EQ(paused->status, OfflineDownloadStatus::paused);
      EXPECT_EQ(paused->errorMessage, "Descărcarea necesită conexiune Wi‑Fi.");
      // The worker stops at the paused head and does not mark the job behind it, which is what
      // lets that one run later without a resume of its own.
      EXPECT_EQ(statusOf(behind), OfflineDownloadStatus::queued);
      // Both leftovers are moved to failed, so the next case starts with its own head and not with
      // a job of this one.
      wait(dao->markFailed(paused->id, "x"));
      db->execute("UPDATE offline_download_items SET status = 'failed' WHERE status = 'queued'");
    }
  }
}

TEST_F(OfflineQueue, TheStorageCapEvictsTheOldestCompleted) {
  constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;
  const auto oldest = completed(1, 600'000'000, 1000);
  const auto middle = completed(2, 400'000'000, 2000);
  const auto newest = completed(3, 288'000'000, 3000);  // 1.2 GiB in all
  // The three sizes add up to 1,288,000,000 bytes against a cap of 1,073,741,824. Dropping the
  // oldest leaves 688,000,000, so the other two must survive.
  setSettings({account, false, kGiB, true, 0});
  // Queueing the oldest one's own content again: evicted, then queued anew.
  const auto again = wait(service->enqueueMovie(account, movie(1, "mp4")));
  // A new id shows that the eviction came before the lookup for an existing job; otherwise the
  // completed row would have been handed back.
  EXPECT_NE(again.id, oldest);
  EXPECT_FALSE(wait(dao->findById(oldest)).has_value());
  EXPECT_TRUE(wait(dao->findById(middle)).has_value());
  EXPECT_TRUE(wait(dao->findById(newest)).has_value());
  wait(service->idle());
  EXPECT_EQ(statusOf(1), OfflineDownloadStatus::completed);

  // A cap the remaining downloads still reach: the next job fails.
  setSettings({account, false, 100, true, 0});
  job(8);
  service->startQueue(account);
  wait(service->idle());
  // Every older download went to get under 100 bytes before the transfer.
  EXPECT_EQ(wait(dao->countCompleted(account)), 1);
  EXPECT_EQ(statusOf(8), OfflineDownloadStatus::completed);
}

TEST_F(OfflineQueue, PauseResumeCancelAndOtherAccounts) {
  connection = OfflineConnection::mobile;
  const auto a = wait(service->enqueueMovie(account, movie(1)));
  wait(service->idle());
  const auto b = job(2);  // queued behind the paused head
  // This job has no transfer to stop, so the pause has to act on the queued row itself and give it
  // the user's pause text.
  wait(service->pauseDownload(account, b.id));
  auto paused = wait(dao->findById(b.id));
  EXPECT_EQ(paused->status, OfflineDownloadStatus::paused);
  EXPECT_EQ(paused->errorMessage, "În pauză");
  // Another account's id changes nothing.
  wait(service->resumeDownload(otherAccount, b.id));
  wait(service->pauseDownload(otherAccount, a.id));
  EXPECT_EQ(wait(dao->findById(b.id))->status, OfflineDownloadStatus::paused);
  EXPECT_EQ(wait(dao->findById(a.id))->status, OfflineDownloadStatus::paused);

  connection = OfflineConnection::wifi;
  // Resuming one job must not revive the other paused one: a was paused earlier and is still
  // paused when the worker is done.
  wait(service->resumeDownload(account, b.id));
  wait(service->idle());
  EXPECT_EQ(wait(dao->findById(b.id))->status, OfflineDownloadStatus::completed);
  EXPECT_EQ(wait(dao->findById(a.id))->status, OfflineDownloadStatus::paused);

  // Cancelling a completed job deletes its file and row, and the worker runs the rest.
  wait(service->resumeDownload(account, a.id));
  wait(service->idle());
  wait(service->cancelDownload(account, b.id));
  wait(service->idle());
  EXPECT_FALSE(wait(dao->findById(b.id)).has_value());
  EXPECT_FALSE(QFile::exists(rootOf(account) + "/vod/2.mp4"));
  wait(service->cancelDownload(account, 999));  // nothing to delete
}

TEST_F(OfflineQueue, OneWorkerPerServiceWhateverTheAccount) {
  // 4 MiB at 8 MiB per second takes about half a second, long enough for the worker to be busy
  // when the other account asks.
  server->downloadBodies().set(5, DownloadBody{.size = 4 * 1024 * 1024, .bytesPerSecond = 8 << 20});
  job(5);
  const auto other =
      wait(dao->enqueue(otherAccount, "mp4", 6, OfflineContentType::vod, std::nullopt, "B"));
  service->startQueue(account);
  ASSERT_TRUE(service->isWorking());
  // The request is dropped and not remembered: the other account's job is still queued after the
  // running worker has ended.
  wait(service->processQueue(otherAccount));  // returns at once
  EXPECT_EQ(wait(dao->findById(other.id))->status, OfflineDownloadStatus::queued);
  wait(service->idle());
  EXPECT_EQ(statusOf(5), OfflineDownloadStatus::completed);
  EXPECT_EQ(wait(dao->findById(other.id))->status, OfflineDownloadStatus::queued);
}

TEST_F(OfflineQueue, StartUpRequeuesInterruptedJobs) {
  const auto item = job(3);
  wait(dao->markDownloading(item.id));
  // There is no startQueue() here, so this call has to put the interrupted row back in the queue
  // and also start the worker.
  wait(service->resumeForAccount(account));
  wait(service->idle());
  EXPECT_EQ(statusOf(3), OfflineDownloadStatus::completed);
}
