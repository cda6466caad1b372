/*
 * Tests the three stores of what an account has watched: recent channels, recent films and
 * episodes, and the zap history. Records are written through a DAO with a hand-moved clock, then
 * read back through the DAO's own queries or counted by SQL on the fixture's connection. The tests
 * pin the newest-first order, the size caps, the separation of accounts and which writes report a
 * synced table. The clock has to move between records, because their order comes from its time.
 */
#include <gtest/gtest.h>

#include "data/local/channel_zap_history_dao.h"
#include "data/local/recent_channels_dao.h"
#include "data/local/recent_content_dao.h"
#include "library_test_util.h"

using namespace tarvio::data;
using tarvio::data::test::LibraryDbTest;

namespace {

// The category name is set to "News" so that tests can see it is not what comes back: recent
// channels read "Recent", the zap history reads none.
LiveStream channel(std::int64_t id, std::string epg = "") {
  return LiveStream{.name = "Ch " + std::to_string(id),
                    .streamId = id,
                    .streamIcon = "logo" + std::to_string(id),
                    .epgChannelId = std::move(epg),
                    .categoryId = "3",
                    .categoryName = "News"};
}

SeriesEpisode episode(std::int64_t id, std::int64_t seriesId, std::string image = "still.jpg") {
  return SeriesEpisode{.id = id,
                       .episodeNumber = id,
                       .containerExtension = "mp4",
                       .seasonNumber = 1,
                       .movieImage = std::move(image),
                       .seriesId = seriesId,
                       .seriesName = "Alpha"};
}

std::vector<std::int64_t> idsOf(const std::vector<LiveStream>& channels) {
  std::vector<std::int64_t> ids;
  for (const auto& c : channels) ids.push_back(c.streamId);
  return ids;
}

// Starts every task before awaiting any, as two callers on the UI loop would.
template <typename Dao, typename Record>
QCoro::Task<void> recordTogether(QCoro::Task<void> (Dao::*record)(std::int64_t, Record), Dao& dao,
                                 std::int64_t accountId, Record item) {
  // The item is copied into both calls; moving it into the first would leave the second an emptied
  // record. A QCoro task starts running when called, so the second record begins before the first
  // is awaited.
  auto first = (dao.*record)(accountId, item);
  auto second = (dao.*record)(accountId, item);
  co_await std::move(first);
  co_await std::move(second);
}

}  // namespace

using HistoryTest = LibraryDbTest;

TEST_F(HistoryTest, RecentChannelsKeepTheNewest20) {
  RecentChannelsDao dao(*helper, clock);
  for (int id = 1; id <= 21; ++id) {
    wait(dao.recordWatch(account, channel(id)));
    clock.advance(10);
  }
  auto recent = wait(dao.getRecent(account));
  // 21 channels were recorded, so channel 1 is the one cut and channel 2 becomes the oldest.
  ASSERT_EQ(recent.size(), 20u);
  EXPECT_EQ(recent.front().streamId, 21);
  EXPECT_EQ(recent.back().streamId, 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM recent_channels"), 20);
  // One mark per recordWatch: cutting the oldest row at the 21st adds no second mark.
  EXPECT_EQ(markCount(), 21);
  EXPECT_EQ(marks(), (std::set<std::string, std::less<>>{"recent_channels"}));

  // Watching a listed channel again moves it to the top without growing the list.
  wait(dao.recordWatch(account, channel(5)));
  recent = wait(dao.getRecent(account));
  EXPECT_EQ(recent.size(), 20u);
  EXPECT_EQ(recent.front(), (LiveStream{.name = "Ch 5",
                                        .streamId = 5,
                                        .streamIcon = "logo5",
                                        .categoryId = "3",
                                        .categoryName = "Recent"}));
  EXPECT_TRUE(wait(dao.getRecent(otherAccount)).empty());
}

TEST_F(HistoryTest, SimultaneousRecordsOfOneItemLeaveOneRow) {
  // A helper that has not opened yet, so both records wait on the same open and then run in turn.
  DatabaseHelper fresh(folder());
  RecentChannelsDao channels(fresh, clock);
  wait(recordTogether(&RecentChannelsDao::recordWatch, channels, account, channel(4)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM recent_channels"), 1);

  // Each DAO gets its own unopened helper, since the previous one is open by now.
  DatabaseHelper fresh2(folder());
  RecentContentDao content(fresh2, clock);
  wait(recordTogether(&RecentContentDao::recordSeries, content, account, episode(6, 40)));
  // The film has the episode's id 6, so one row of each kind also shows that the two do not
  // overwrite each other.
  wait(recordTogether(&RecentContentDao::recordMovie, content, account,
                      VodStream{.name = "Film", .streamId = 6}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM recent_content WHERE content_type = 'series'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM recent_content WHERE content_type = 'vod'"), 1);

  DatabaseHelper fresh3(folder());
  ChannelZapHistoryDao zaps(fresh3, clock);
  wait(recordTogether(&ChannelZapHistoryDao::recordZap, zaps, account, channel(4)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM channel_zap_history"), 1);
}

TEST_F(HistoryTest, RecentContentCapsEachKindApart) {
  RecentContentDao dao(*helper, clock);
  for (int id = 1; id <= 20; ++id) {
    wait(dao.recordSeries(account, episode(id, 40)));
    clock.advance(10);
  }
  for (int id = 1; id <= 21; ++id) {
    wait(dao.recordMovie(account, VodStream{.name = "Film", .streamId = id}));
    clock.advance(10);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM recent_content WHERE content_type = 'vod'"), 20);
  // Film 1 is the oldest of 21 and is cut, leaving ids 2 to 21; the 20 episodes, though older than
  // the films, stay.
  EXPECT_EQ(count("SELECT MIN(content_id) FROM recent_content WHERE content_type = 'vod'"), 2);
  const auto series = wait(dao.getRecentSeries(account));
  ASSERT_EQ(series.size(), 20u);  // two episodes of one series are two rows, none cut
  EXPECT_EQ(series.front(), (RecentSeriesEntry{.seriesId = 40,
                                               .contentId = 20,
                                               .title = "Alpha S01E20",
                                               .posterUrl = "still.jpg",
                                               .seasonNumber = 1,
                                               .episodeNumber = 20,
                                               .containerExtension = "mp4"}));
  EXPECT_EQ(series.back().contentId, 1);
  EXPECT_EQ(markCount(), 41);
  EXPECT_TRUE(marks().contains("recent_content"));

  // The 21st episode cuts episode 1 and leaves the film rows alone.
  wait(dao.recordSeries(account, episode(21, 40)));
  EXPECT_EQ(wait(dao.getRecentSeries(account)).back().contentId, 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM recent_content WHERE content_type = 'vod'"), 20);
}

TEST_F(HistoryTest, AnEpisodeWithoutStillTakesTheCachedSeriesCover) {
  // The padded cover lets the cases tell a still, which is trimmed, from a cover, which comes back
  // with its spaces.
  db->execute(
      "INSERT INTO cache_series_items (account_id, category_id, series_id, name, cover) "
      "VALUES (?, '1', 40, 'Alpha', ' cover.jpg '), (?, '1', 41, 'Beta', '   ')",
      account, account);
  struct Case {
    const char* name;
    std::int64_t seriesId;
    const char* image;
    const char* poster;
  };
  const Case cases[] = {
      {"still wins, trimmed", 40, " still.jpg ", "still.jpg"},
      {"blank still takes the cover as stored", 40, "  ", " cover.jpg "},
      {"blank cover gives nothing", 41, "", ""},
      {"series id 0 never asks the cache", 0, "", ""},
      {"series not cached", 99, "", ""},
  };
  RecentContentDao dao(*helper, clock);
  std::int64_t episodeId = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wait(dao.recordSeries(account, episode(++episodeId, c.seriesId, c.image)));
    clock.advance(10);
    EXPECT_EQ(wait(dao.getRecentSeries(account)).front().posterUrl, c.poster);
  }
}

TEST_F(HistoryTest, ZapHistoryKeeps200AndMarksNothing) {
  ChannelZapHistoryDao dao(*helper, clock);
  for (int id = 1; id <= 201; ++id) {
    wait(dao.recordZap(account, channel(id)));
    clock.advance(10);
  }
  // Newest of all, yet it must not show in the first account's history or push a row out of it;
  // with it the table holds 200 + 1 rows.
  wait(dao.recordZap(otherAccount, channel(1)));
  const auto history = wait(dao.getHistory(account));
  ASSERT_EQ(history.size(), 200u);
  EXPECT_EQ(history.front().streamId, 201);
  EXPECT_EQ(history.back().streamId, 2);
  EXPECT_EQ(history.front().categoryName, std::nullopt);
  EXPECT_EQ(count("SELECT COUNT(*) FROM channel_zap_history"), 201);
  EXPECT_TRUE(marks().empty());
}

TEST_F(HistoryTest, PreviousChannel) {
  ChannelZapHistoryDao dao(*helper, clock);
  EXPECT_EQ(wait(dao.getPreviousChannel(account, 1)), std::nullopt);
  wait(dao.recordZap(account, channel(1)));  // A
  clock.advance(10);
  EXPECT_EQ(wait(dao.getPreviousChannel(account, 1)), std::nullopt);  // one row
  wait(dao.recordZap(account, channel(2)));                           // B: history is B, A
  clock.advance(10);
  // The latest zap in the table belongs to the other account; if it were counted, the cases with
  // current 2 and 1 would both return 3.
  wait(dao.recordZap(otherAccount, channel(3)));

  struct Case {
    const char* name;
    std::int64_t current;
    std::int64_t previous;
  };
  // The answer is the newest entry that is not the current channel: with history 2, 1, current 2
  // gives 1, while 1 and 3 both give 2.
  const Case cases[] = {
      {"current is newest", 2, 1},
      {"current is oldest", 1, 2},
      {"current not in history", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto previous = wait(dao.getPreviousChannel(account, c.current));
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->streamId, c.previous);
  }
}

TEST_F(HistoryTest, MostWatchedGroupsByTrimmedCaseFoldedEpgId) {
  ChannelZapHistoryDao dao(*helper, clock);
  EXPECT_TRUE(wait(dao.getTopWatchedStreamsByEpg(account)).empty());
  // The zap order is 1, 3, 2, 4, 5, 6, 7. Channels 1 and 2 share an EPG id once trimmed and
  // lowercased, as do 5, 6 and 7; the blank id of 4 counts as none, so 4 stands alone like 3.
  const LiveStream zapped[] = {channel(1, "  NEWS.RO "), channel(3),
                               channel(2, "news.ro"),    channel(4, "   "),
                               channel(5, "Sport.ro"),   channel(6, "sport.ro"),
                               channel(7, "SPORT.RO")};
  for (const auto& c : zapped) {
    wait(dao.recordZap(account, c));
    clock.advance(10);
  }
  // Counted for the first account, this zap would make channel 3 later than 4 and change the third
  // place.
  wait(dao.recordZap(otherAccount, channel(3)));
  // sport (3 channels, latest 7), news (2, latest 2), then the single channels by latest zap:
  // only three are returned.
  const auto top = wait(dao.getTopWatchedStreamsByEpg(account));
  // Each group is represented by its latest channel, and 3 is cut as the older of the two single
  // ones.
  EXPECT_EQ(idsOf(top), (std::vector<std::int64_t>{7, 2, 4}));
  // The id comes back as the latest channel has it, not in the folded form used for grouping.
  EXPECT_EQ(top[0].epgChannelId, "SPORT.RO");
}

TEST_F(HistoryTest, MostWatchedPutsAGroupOfTwoBeforeASingleChannel) {
  ChannelZapHistoryDao dao(*helper, clock);
  for (const auto& c : {channel(1, " NEWS.RO "), channel(3), channel(2, "news.ro")}) {
    wait(dao.recordZap(account, c));
    clock.advance(10);
  }
  EXPECT_EQ(idsOf(wait(dao.getTopWatchedStreamsByEpg(account))), (std::vector<std::int64_t>{2, 3}));
}
