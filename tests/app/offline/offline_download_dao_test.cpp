/*
 * Drives the download table's access object against a temporary database and checks both what it
 * returns and what is left in SQL and on disk. Results of its asynchronous calls are collected
 * with wait(), so the steps of a test run strictly in order. Time moves only when a test advances
 * clock, which makes request and completion times exact and lets them decide queue and eviction
 * order. Raw SQL is used to put rows into states or to look past the object under test. The path
 * and deletion tests place real files under the account's root.
 */
#include "offline/offline_download_dao.h"

#include <gtest/gtest.h>

#include <QFile>

#include "offline_test_fixture.h"

using namespace tarvio::offline;
using tarvio::data::OfflineContentType;
using tarvio::data::OfflineDownloadStatus;
using tarvio::offline::test::OfflineDbTest;

class OfflineDownloadDaoTest : public OfflineDbTest {
 protected:
  // The id and extension together decide the job's path, so movie 1 with the default extension
  // lives at vod/1.mkv. The title carries the id, which lets a test tell a kept title from a
  // replaced one.
  OfflineDownloadItem enqueueMovie(std::int64_t id, std::string ext = "mkv") {
    return wait(dao().enqueue(account, std::move(ext), id, OfflineContentType::vod, "p.jpg",
                              "Film " + std::to_string(id)));
  }
  // Passing empty numbers is allowed and leads to the path series/0/s0e0.mp4, which several
  // episodes can then share.
  OfflineDownloadItem enqueueEpisode(std::int64_t id, OfflineEpisodeNumbers numbers) {
    return wait(dao().enqueue(account, "mp4", id, OfflineContentType::seriesEpisode, std::nullopt,
                              "Ep", numbers));
  }
  void setStatus(std::int64_t id, const char* status) {
    db->execute("UPDATE offline_download_items SET status = ? WHERE id = ?", status, id);
  }
  // Reads the column directly from the table. A missing row or a null throws here, so a test
  // cannot go on to compare a made-up time.
  std::int64_t requestedAt(std::int64_t id) {
    return std::get<std::int64_t>(
        db->queryValue("SELECT requested_at FROM offline_download_items WHERE id = ?", id).value());
  }
  // Built on first use. That first call dereferences helper, so it has to come after the fixture's
  // SetUp.
  OfflineDownloadDao& dao() {
    if (!m_dao) m_dao = std::make_unique<OfflineDownloadDao>(*helper, clock, documents);
    return *m_dao;
  }

 private:
  std::unique_ptr<OfflineDownloadDao> m_dao;
};

// Enqueuing content that already has a job returns the same row. A failed or expired job starts
// again from zero with the new title, extension and request time; in the other four states the
// second call changes nothing that is checked here.
TEST_F(OfflineDownloadDaoTest, EnqueueKeepsOneJobPerContent) {
  struct Case {
    const char* status;
    bool reset;
  };
  const Case cases[] = {{"completed", false}, {"queued", false}, {"downloading", false},
                        {"paused", false},    {"failed", true},  {"expired", true}};
  // Incremented before use, so the cases run on contents 101 to 106 and none meets the row of the
  // case before it.
  std::int64_t content = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const auto first = enqueueMovie(++content);
    EXPECT_EQ(first.status, OfflineDownloadStatus::queued);
    EXPECT_EQ(first.containerExtension, "mkv");
    // Progress, byte counts and error text are all made non-empty first; otherwise a row that was
    // never reset would look the same as one that was.
    db->execute(
        "UPDATE offline_download_items SET status = ?, progress_pct = 40, bytes_downloaded = 4, "
        "bytes_total = 10, error_message = 'x' WHERE id = ?",
        c.status, first.id);
    // Separates the two outcomes: a reset job has the current time as its request time, a kept one
    // has a time exactly 1000 ms earlier.
    clock.advance(1000);
    const auto again = wait(
        dao().enqueue(account, "avi", content, OfflineContentType::vod, std::nullopt, "New title"));
    EXPECT_EQ(again.id, first.id);
    if (c.reset) {
      EXPECT_EQ(again.status, OfflineDownloadStatus::queued);
      EXPECT_EQ(again.bytesDownloaded, 0);
      EXPECT_EQ(again.bytesTotal, 0);
      EXPECT_EQ(again.progressPct, 0.0);
      EXPECT_FALSE(again.errorMessage.has_value());
      EXPECT_EQ(again.title, "New title");
      EXPECT_EQ(again.containerExtension, "avi");
      EXPECT_EQ(requestedAt(first.id), clock.nowMs());
    } else {
      EXPECT_EQ(again.title, "Film " + std::to_string(content));
      EXPECT_EQ(again.bytesDownloaded, 4);
      EXPECT_EQ(requestedAt(first.id), clock.nowMs() - 1000);
    }
  }
  // Twelve enqueue calls for one account leave one settings row, so enqueuing creates it when
  // needed but does not duplicate it.
  EXPECT_EQ(count("SELECT COUNT(*) FROM offline_download_settings"), 1);
}

TEST_F(OfflineDownloadDaoTest, QueueOrderStatesAndCounts) {
  const auto a = enqueueMovie(1);
  clock.advance(10);
  const auto b = enqueueMovie(2);
  clock.advance(10);
  // Job a was requested 10 ms before b and the oldest request comes first. Without the clock steps
  // the two would tie.
  EXPECT_EQ(wait(dao().peekNextQueued(account))->id, a.id);
  wait(dao().markPaused(a.id, "În pauză", {.bytesDownloaded = 5, .bytesTotal = 0}));
  auto paused = wait(dao().findById(a.id));
  EXPECT_EQ(paused->status, OfflineDownloadStatus::paused);
  EXPECT_EQ(paused->bytesDownloaded, 5);
  EXPECT_EQ(paused->bytesTotal, 0);  // a total of 0 is not written
  EXPECT_EQ(paused->errorMessage, "În pauză");
  EXPECT_EQ(wait(dao().peekNextQueued(account))->id, b.id);
  // A resumed job runs before jobs queued after it first.
  wait(dao().requeueItem(a.id));
  EXPECT_EQ(wait(dao().peekNextQueued(account))->id, a.id);
  EXPECT_FALSE(wait(dao().findById(a.id))->errorMessage.has_value());

  wait(dao().markDownloading(b.id));
  // Only the total is passed. It is written as 99 while the downloaded count stays 0, so a value
  // that is left out does not disturb the row.
  wait(dao().markFailed(b.id, "x", {.bytesTotal = 99}));
  EXPECT_EQ(wait(dao().findById(b.id))->bytesTotal, 99);
  EXPECT_EQ(wait(dao().findById(b.id))->bytesDownloaded, 0);
  wait(dao().markDownloading(b.id));
  EXPECT_FALSE(wait(dao().findById(b.id))->errorMessage.has_value());
  // A queued job (a) and a downloading one (b) both count as pending.
  EXPECT_EQ(wait(dao().countPendingJobs(account)), 2);
  // Puts b, still marked as downloading, back in the queue beside a, which gives the two queued
  // jobs counted next.
  wait(dao().resetInterruptedDownloads(account));
  EXPECT_EQ(wait(dao().countByStatus(account, OfflineDownloadStatus::queued)), 2);
  EXPECT_EQ(wait(dao().countPendingJobs(otherAccount)), 0);
  EXPECT_EQ(wait(dao().sumCompletedBytes(account)), 0);
  wait(dao().updateProgress(a.id, 30, 60, 50.0));
  EXPECT_EQ(wait(dao().findById(a.id))->progressPct, 50.0);
  EXPECT_EQ(wait(dao().listByAccount(account)).size(), 2u);
  EXPECT_EQ(wait(dao().listByAccount(account, OfflineDownloadStatus::paused)).size(), 0u);
}

TEST_F(OfflineDownloadDaoTest, CompletionPlayPathAndEviction) {
  const auto a = enqueueMovie(1);
  const auto b = enqueueEpisode(2, {.seriesId = 9, .seasonNumber = 1, .episodeNumber = 3});
  // The episode finishes 5 ms before the film although the film's row is older, so the oldest
  // completed job must be found by completion time and not by id.
  clock.advance(5);
  wait(dao().markCompleted(account, "ab", "s1e3.mp4", 300, b.id, "series/9/s1e3.mp4"));
  clock.advance(5);
  wait(dao().markCompleted(account, "cd", "1.mkv", 200, a.id, "vod/1.mkv"));
  // Done twice: still one file row.
  wait(dao().markCompleted(account, "cd", "1.mkv", 200, a.id, "vod/1.mkv"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM offline_download_files"), 2);
  EXPECT_EQ(count("SELECT file_size_bytes FROM offline_download_files WHERE rel_path = "
                  "'vod/1.mkv'"),
            200);
  // 300 for the episode plus 200 for the film, each counted once despite the repeated call.
  EXPECT_EQ(wait(dao().sumCompletedBytes(account)), 500);
  EXPECT_EQ(wait(dao().countCompleted(account)), 2);
  EXPECT_EQ(wait(dao().findOldestCompleted(account))->id, b.id);
  EXPECT_EQ(wait(dao().findById(a.id))->progressPct, 100.0);

  tarvio::data::VodStream movie{.streamId = 1};
  tarvio::data::VodStream episode{.streamType = "series_episode", .streamId = 2};
  // A completed row is not enough for a play path: the file must also exist under the account's
  // root.
  EXPECT_FALSE(wait(dao().resolveLocalPlayPath(account, movie)).has_value());  // no file
  const QString moviePath = writeUnderRoot(account, "vod/1.mkv", "m");
  writeUnderRoot(account, "series/9/s1e3.mp4", "e");
  EXPECT_EQ(wait(dao().resolveLocalPlayPath(account, movie)), moviePath);
  EXPECT_TRUE(wait(dao().resolveLocalPlayPath(account, episode)).has_value());
  // Content 2 exists only as an episode. The same id with the default stream type finds nothing,
  // because the type is part of the lookup.
  tarvio::data::VodStream episodeAsMovie{.streamId = 2};
  EXPECT_FALSE(wait(dao().resolveLocalPlayPath(account, episodeAsMovie)).has_value());
  EXPECT_FALSE(wait(dao().resolveLocalPlayPath(otherAccount, movie)).has_value());

  // The work file sits next to the finished one under the same name plus a suffix, and deleting
  // the job has to clear both.
  const QString work = writeUnderRoot(account, "vod/1.mkv.part", "w");
  wait(dao().deleteItem(a.id, otherAccount));  // another account's id: nothing goes
  EXPECT_TRUE(QFile::exists(moviePath));
  wait(dao().deleteItem(a.id, account));
  EXPECT_FALSE(QFile::exists(moviePath));
  EXPECT_FALSE(QFile::exists(work));
  EXPECT_FALSE(wait(dao().findById(a.id)).has_value());
  EXPECT_EQ(count("SELECT COUNT(*) FROM offline_download_files"), 1);
}

TEST_F(OfflineDownloadDaoTest, DeleteNeverLeavesTheAccountRoot) {
  const auto a = enqueueMovie(1);
  // One level above the account's root, which is exactly where "../precious.mp4" leads when it is
  // joined to that root.
  const QString outside = documents + "/offline/precious.mp4";
  QDir().mkpath(documents + "/offline");
  QFile file(outside);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // A file row from an imported backup whose path climbs out.
  wait(dao().markCompleted(account, "", "x", 1, a.id, "../precious.mp4"));
  // The file does exist, so the empty result comes from the path leaving the root and not from a
  // missing file.
  EXPECT_FALSE(wait(dao().resolveLocalPlayPath(account, {.streamId = 1})).has_value());
  wait(dao().deleteItem(a.id, account));
  EXPECT_TRUE(QFile::exists(outside));
  // A refused path does not keep the job alive: its row goes while the outside file stays.
  EXPECT_FALSE(wait(dao().findById(a.id)).has_value());
}

// No file row exists yet, so the paths to delete must be derived from the job itself: vod/4.mp4,
// then the two work suffixes.
TEST_F(OfflineDownloadDaoTest, DeletingAnUnfinishedJobRemovesItsWorkFile) {
  const auto paused = enqueueMovie(4, "mp4");
  const QString work = writeUnderRoot(account, "vod/4.mp4.part", "w");
  const QString meta = writeUnderRoot(account, "vod/4.mp4.part.meta", "{}");
  wait(dao().deleteItem(paused.id, account));
  EXPECT_FALSE(QFile::exists(work));
  EXPECT_FALSE(QFile::exists(meta));
}

TEST_F(OfflineDownloadDaoTest, JobsThatShareAPathGetTheirOwn) {
  // Without numbers both episodes map to series/0/s0e0.mp4. The earlier job keeps that name and
  // the later one gets its content id appended, here -11.
  const auto first = enqueueEpisode(10, {});
  const auto second = enqueueEpisode(11, {});
  const auto numbered = enqueueEpisode(12, {.seriesId = 1, .seasonNumber = 1, .episodeNumber = 1});
  EXPECT_EQ(wait(dao().jobRelPath(first)), "series/0/s0e0.mp4");
  EXPECT_EQ(wait(dao().jobRelPath(second)), "series/0/s0e0-11.mp4");
  EXPECT_EQ(wait(dao().jobRelPath(numbered)), "series/1/s1e1.mp4");
  // A finished file holds its path even for a newer job (a restored backup's rows).
  const auto newer = enqueueEpisode(13, {.seriesId = 2});
  // The finished file is stored under a path that the job's own numbers (series 2) would not give.
  // The older job 12 must now step aside and take the suffix.
  wait(dao().markCompleted(account, "", "s1e1.mp4", 1, newer.id, "series/1/s1e1.mp4"));
  EXPECT_EQ(wait(dao().jobRelPath(numbered)), "series/1/s1e1-12.mp4");
}

TEST_F(OfflineDownloadDaoTest, SettingsDefaultsAndSave) {
  EXPECT_EQ(wait(dao().getSettings(account)), OfflineDownloadSettings::defaults(account));
  EXPECT_EQ(count("SELECT COUNT(*) FROM offline_download_settings"), 0);
  // Each value differs from its default, so a field lost while saving or loading would show in the
  // final comparison.
  const OfflineDownloadSettings mine{account, false, 1000, false, 3};
  wait(dao().saveSettings(mine));
  wait(dao().saveSettings(mine));
  EXPECT_EQ(count("SELECT COUNT(*) FROM offline_download_settings"), 1);
  EXPECT_EQ(wait(dao().getSettings(account)), mine);
}
