/*
 * Runs the live repository against a test panel and a local database, to check what it serves from
 * the cache, when it asks the panel again and what it stores. A test seeds the cache or recent
 * tables, sets the clock, the parental gate or a panel fault, then creates a repository and runs
 * its tasks. Results are judged by the rows returned, by the number of requests the panel received
 * and by what is left in the cache. Several repositories can follow one another in a test because
 * the database, clock and channel groups outlive them.
 */
#include "catalogue/live_repository.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/local/live_cache_dao.h"
#include "data/local/parental_settings_dao.h"
#include "data/local/recent_channels_dao.h"
#include "repository_fixture.h"
#include "support/log_capture.h"

namespace tarvio::catalogue::test {
namespace {

using data::LiveCategory;
using data::LiveStream;
using namespace std::chrono_literals;

// Without a name the channel is called "Chan" plus its id, so unnamed channels stay distinct.
LiveStream channel(std::int64_t id, std::int64_t num, std::string category, std::string name = {},
                   bool adult = false) {
  LiveStream s;
  s.streamId = id;
  s.num = num;
  s.name = name.empty() ? "Chan " + std::to_string(id) : std::move(name);
  s.categoryId = std::move(category);
  s.isAdult = adult;
  return s;
}

std::vector<std::string> ids(const std::vector<LiveCategory>& categories) {
  std::vector<std::string> out;
  for (const auto& c : categories) out.push_back(c.categoryId);
  return out;
}

// Keeps the order of the streams, so comparing with an expected list checks the sorting as well as
// the content.
std::vector<std::int64_t> streamIds(const std::vector<LiveStream>& streams) {
  std::vector<std::int64_t> out;
  for (const auto& s : streams) out.push_back(s.streamId);
  return out;
}

class LiveRepositoryTest : public RepositoryTest {
 protected:
  // Three categories of four channels are the source of the expected numbers below: 4 per
  // category, 12 in the whole catalogue, and 6 categories once the three virtual ones are added.
  LiveRepositoryTest() : RepositoryTest({.liveCategories = 3, .channelsPerCategory = 4}) {}

  // Each call builds a new repository on the same database and shared groups, so rows seeded
  // beforehand are visible to it.
  std::unique_ptr<LiveRepository> repository(bool sortByName = false) {
    const auto c = credentials();
    return std::make_unique<LiveRepository>(
        account, c, data::PlaybackUrls(c.serverUrl, c.username, c.password), sortByName, database,
        sharedGroups, &marks, quickProfiles(), clock);
  }

  // Saves a whole new config, so settings not named here go back to their defaults.
  void setGate(bool enabled, data::AdultContentMode mode) {
    data::ParentalSettingsDao dao(database, clock);
    data::ParentalConfig config;
    config.enabled = enabled;
    config.adultMode = mode;
    run(dao.saveConfig(account, config));
  }

  // Reads and writes the repository's own tables directly, so a test can seed rows or see what was
  // really stored.
  data::LiveCacheDao cache{database, clock};
};

TEST_F(LiveRepositoryTest, CategoriesAreFreshForSixHours) {
  auto repo = repository();
  EXPECT_TRUE(run(repo->getCategoriesFromCache()).empty());
  const auto first = run(repo->getCategories());
  EXPECT_EQ(ids(first), (std::vector<std::string>{"__favorites__", "__recent__", "__all_channels__",
                                                  "1", "2", "3"}));
  EXPECT_TRUE(first[0].isVirtual);
  EXPECT_EQ(first[0].categoryName, "★ Favorite");
  EXPECT_EQ(first[1].categoryName, "🕐 Recent");
  EXPECT_EQ(first[2].categoryName, "All Channels");
  EXPECT_EQ(sent("get_live_categories"), 1);
  run(repo->getCategories());
  EXPECT_EQ(sent("get_live_categories"), 1);

  // One millisecond past the limit makes the row stale. The cache-only read still returns it and
  // sends nothing, while the normal read that follows asks the panel again.
  clock.advance(LiveRepository::kCategoriesFreshMs + 1);
  EXPECT_EQ(run(repo->getCategoriesFromCache()).size(), 6U);
  EXPECT_EQ(sent("get_live_categories"), 1);
  run(repo->getCategories());
  EXPECT_EQ(sent("get_live_categories"), 2);
  // Three marks match the three getCategories calls, including the one answered from the cache;
  // the two cache-only reads add none.
  EXPECT_EQ(std::count(marks.ended.begin(), marks.ended.end(), "live_categories"), 3);
}

TEST_F(LiveRepositoryTest, BulkNumberedListsAreRefetched) {
  struct Case {
    std::int64_t largestNum;
    bool refetched;
  };
  // A stored list is trusted while its largest number is at most its length plus 5. With ten rows,
  // 15 passes and 16 does not; 0 stands for an empty stored list, which is fetched too.
  for (const Case c : {Case{15, false}, Case{16, true}, Case{0, true}}) {
    // Requests of the case before must not count towards this one.
    panel.clearRequests();
    std::vector<LiveStream> stored;
    if (c.largestNum > 0) {
      // Nine rows are numbered 1 to 9 and the tenth takes the number under test.
      for (int i = 1; i <= 10; ++i)
        stored.push_back(channel(500 + i, i == 10 ? c.largestNum : i, "2"));
    }
    run(cache.saveStreams(account, "2", stored));
    auto repo = repository();
    const auto shown = run(repo->getStreamsForCategory("2"));
    EXPECT_EQ(sent("get_live_streams", "2"), c.refetched ? 1 : 0) << c.largestNum;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].categoryName, "2") << "the id stands in for a missing name";
    // The size tells the source: the panel has 4 channels in this category, the seeded cache 10.
    EXPECT_EQ(shown.size(), c.refetched ? 4U : 10U);
  }
  EXPECT_GE(std::count(marks.ended.begin(), marks.ended.end(), "live_streams"), 3);
}

TEST_F(LiveRepositoryTest, CountRefreshBlanksBulkNumberedRows) {
  auto repo = repository();
  run(repo->refreshAllCategoryCounts());
  EXPECT_EQ(sent("get_live_streams", std::nullopt, true), 1);
  // The whole-catalogue numbers of category 3 run to 12, beyond 4 + 5.
  const auto row = db()->queryValue(
      "SELECT streams_json FROM cache_live_streams WHERE account_id = ? AND category_id = '3'",
      account);
  ASSERT_TRUE(row);
  EXPECT_EQ(std::get<std::string>(*row), "[]");
  EXPECT_EQ(run(cache.getStreams(account, "1"))->size(), 4U);

  const auto categories = run(repo->getCategories());
  ASSERT_EQ(categories.size(), 6U);
  // The count outlives the blanked rows: category 3 still shows 4 and All Channels 12.
  EXPECT_EQ(categories[5].channelCount, 4);
  EXPECT_EQ(categories[2].channelCount, 12);
  // An empty stored list does not pass as an answer, so opening the category fetches it with its
  // own numbers.
  run(repo->getStreamsForCategory("3", std::string("Cat 3")));
  EXPECT_EQ(sent("get_live_streams", "3"), 1);
}

TEST_F(LiveRepositoryTest, AllChannelsFallBackToTheCacheOnly) {
  auto repo = repository();
  // The fault is limited to the stream action, so category names can still be fetched. With
  // nothing cached the error reaches the caller; once category 1 is stored, the same call returns
  // its rows.
  panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500), "get_live_streams");
  EXPECT_THROW(run(repo->getAllLiveStreams(true)), data::XtreamApiException);
  EXPECT_THROW(run(repo->getCatchupChannels(true)), data::XtreamApiException);

  run(cache.saveStreams(account, "1", {channel(1, 1, "1"), channel(2, 2, "1")}));
  const auto all = run(repo->getAllLiveStreams(true));
  EXPECT_EQ(streamIds(all), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(all[0].categoryName, std::optional<std::string>("Live 1"));
}

TEST_F(LiveRepositoryTest, AdultGateHidesOnlyInModeHide) {
  data::LiveCategory adultCategory;
  adultCategory.categoryId = "9";
  // Nothing but the name marks this category as adult.
  adultCategory.categoryName = "XXX Night";
  data::LiveCategory news;
  news.categoryId = "1";
  news.categoryName = "News";
  run(cache.saveCategories(account, {news, adultCategory}));
  run(cache.saveStreams(account, "1", {channel(1, 1, "1"), channel(2, 2, "1", "Late", true)}));
  data::RecentChannelsDao recent(database, clock);
  run(recent.recordWatch(account, channel(2, 2, "1", "Late", true)));
  run(recent.recordWatch(account, channel(3, 3, "9", "Movie Night")));

  struct Case {
    bool enabled;
    data::AdultContentMode mode;
    bool hidden;
  };
  for (const Case c : {Case{true, data::AdultContentMode::hide, true},
                       Case{true, data::AdultContentMode::pin, false},
                       Case{false, data::AdultContentMode::hide, false}}) {
    // The gate is saved before the repository is made, so each case starts with its own setting.
    setGate(c.enabled, c.mode);
    auto repo = repository();
    const auto categories = run(repo->getCategories());
    // Three virtual categories plus News make 4, and the adult category makes 5 when it is not
    // hidden.
    EXPECT_EQ(categories.size(), c.hidden ? 4U : 5U);
    EXPECT_EQ(categories[2].channelCount, 2) << "hidden rows still count";
    EXPECT_EQ(categories[1].channelCount, 2) << "recent counted before the filter";
    EXPECT_EQ(run(repo->getStreamsForCategory("1", std::string("News"))).size(),
              c.hidden ? 1U : 2U);
    EXPECT_EQ(run(repo->getAllLiveStreams()).size(), c.hidden ? 1U : 2U);
    // The home rows drop channels of adult categories in every mode, hidden categories too.
    // (The recent table keeps no adult flag, so channel 2 stays.)
    EXPECT_EQ(streamIds(run(repo->getRecentChannels())), std::vector<std::int64_t>{2});
  }
}

TEST_F(LiveRepositoryTest, ResolveReadsAtMostThirtyTwoCategories) {
  // Stream 100 + i sits in category i, so 132 is in the last category that may be read and 133 in
  // the one beyond. The two-digit ids sort in the order they were saved, which leaves c33 last
  // either way.
  for (int i = 1; i <= 33; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "c%02d", i);
    run(cache.saveStreams(account, id, {channel(100 + i, 1, id)}));
  }
  auto repo = repository();
  const auto found = run(repo->resolveStreamsByIds({101, 132, 133}));
  EXPECT_EQ(found.size(), 2U);
  EXPECT_TRUE(found.count(132));
  EXPECT_FALSE(found.count(133));
  // Ids are looked up in the cache alone; a missing one does not cause a request.
  EXPECT_EQ(panel.requests().size(), 0U);
}

TEST_F(LiveRepositoryTest, HomeRowsSurviveAStaleRowAndADeadPanel) {
  // Capturing starts before the repository exists, so its log lines from the first request on are
  // checked at the end.
  tarvio::test::LogCapture capture;
  auto repo = repository();
  run(repo->getCategories());
  run(repo->recordWatch(channel(1001, 1, "1", "Channel 1")));
  // The cached categories are now stale and every panel action fails, so the name "Live 1" can
  // come from the old row alone.
  clock.advance(LiveRepository::kCategoriesFreshMs + 1);
  panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500));
  const auto recent = run(repo->getRecentChannels());
  ASSERT_EQ(recent.size(), 1U);
  EXPECT_EQ(recent[0].categoryName, std::optional<std::string>("Live 1"));
  EXPECT_EQ(run(repo->getZapHistory()).size(), 1U);
  // All channels take the names from the cached row when the panel fails them.
  run(cache.saveStreams(account, "1", {channel(1001, 1, "1")}));
  const auto all = run(repo->getAllLiveStreams());
  ASSERT_EQ(all.size(), 1U);
  EXPECT_EQ(all[0].categoryName, std::optional<std::string>("Live 1"));
  // The stale row may lend names to channels, but a direct request for the categories still
  // reports the failure.
  EXPECT_THROW(run(repo->getCategories()), data::XtreamApiException);
  EXPECT_FALSE(capture.text().contains(QString::fromUtf8(kPassword)));
  // The first eight characters are checked too, so a shortened password in the log would also be
  // caught.
  EXPECT_FALSE(capture.text().contains(QString::fromUtf8(kPassword).left(8)));
}

TEST_F(LiveRepositoryTest, ASlowerEarlierFetchDoesNotOverwriteANewerOne) {
  auto repo = repository();
  auto slowBody = std::string(R"([{"num":1,"name":"Old","stream_id":77,"category_id":"2"}])");
  auto fault = test_panel::PanelFault::answer("application/json", slowBody);
  fault.delay = 400ms;
  // The slow answer is given once, so the second request gets the panel's usual four channels
  // without the delay.
  fault.times = 1;
  panel.setFault("/player_api.php", fault, "get_live_streams");
  auto slow = repo->getStreamsForCategory("2", std::nullopt, true);
  // The slow request must have reached the panel before the next one starts, or the second could
  // take the delayed answer.
  ASSERT_TRUE(waitForRequests(1));
  const auto fast = run(repo->getStreamsForCategory("2", std::nullopt, true));
  EXPECT_EQ(fast.size(), 4U);
  const auto late = run(std::move(slow));
  ASSERT_EQ(late.size(), 1U) << "the caller still gets its answer";
  // The older answer arrived last with one row, but the four rows of the newer fetch stay in the
  // cache.
  EXPECT_EQ(run(cache.getStreams(account, "2"))->size(), 4U);

  // A fetch spanning a cache drop writes nothing.
  fault.times = 1;
  panel.setFault("/player_api.php", fault, "get_live_streams");
  auto spanning = repo->getStreamsForCategory("3", std::nullopt, true);
  // Two requests were sent above, so the third is this one; the drop then falls while its answer
  // is still delayed.
  ASSERT_TRUE(waitForRequests(3));
  CatalogueFetchGenerations::instance().dropped(account);
  run(std::move(spanning));
  EXPECT_FALSE(run(cache.getStreams(account, "3")));
}

TEST_F(LiveRepositoryTest, FilterAndTopWatched) {
  std::vector<LiveStream> list{channel(1, 1, "1", "Pro TV"), channel(2, 2, "1", "Digi Sport")};
  list[1].epgChannelId = "digisport1.ro";
  // A query of spaces counts as no filter. The next one matches stream 2 by its guide id, since
  // its name has a space, and ignores case.
  EXPECT_EQ(LiveRepository::filterStreams(list, "   ").size(), 2U);
  EXPECT_EQ(streamIds(LiveRepository::filterStreams(list, "DIGISPORT1")),
            std::vector<std::int64_t>{2});

  auto repo = repository();
  auto zapped = channel(10, 1, "1", "Zapped");
  zapped.epgChannelId = "same.ro";
  run(repo->recordWatch(zapped));
  data::RecentChannelsDao recent(database, clock);
  for (int i = 0; i < 5; ++i) {
    auto c = channel(20 + i, 1, "1");
    if (i == 3 || i == 4) c.epgChannelId = "same.ro";
    // Each watch gets its own time, which makes the newest-first order certain.
    clock.advance(1000);
    run(recent.recordWatch(account, c));
  }
  // Recent newest first: 24, 23 (same key as the zapped one), 22, 21, 20.
  EXPECT_EQ(streamIds(run(repo->getTopWatchedStreamsByEpg())),
            (std::vector<std::int64_t>{10, 22, 21}));
  const auto ranks = run(repo->getTopWatchedChannelRanksByEpg());
  EXPECT_EQ(ranks.at("same.ro"), 1);
  // A channel without a guide id is ranked under "id:" and its stream id; ranks start at 1.
  EXPECT_EQ(ranks.at("id:21"), 3);
}

TEST_F(LiveRepositoryTest, SavedAnswersCutACategoryFromTheWholeList) {
  QTemporaryDir saved;
  QFile file(saved.filePath("get_live_streams.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  std::string whole = "[";
  // Channels 1 to 20 go to category 1 and 21 to 30 to category 2, with the id written as a number
  // for the first and as text for the second.
  for (int i = 1; i <= 30; ++i) {
    whole += (i > 1 ? "," : "") + std::string(R"({"num":)") + std::to_string(i) +
             R"(,"name":"Saved )" + std::to_string(i) + R"(","stream_id":)" +
             std::to_string(7000 + i) + R"(,"category_id":)" + (i <= 20 ? "1" : "\"2\"") + "}";
  }
  file.write(QByteArray::fromStdString(whole + "]"));
  // Closing writes out buffered data, so the panel reads a complete file.
  file.close();
  panel.setSavedAnswers(std::make_shared<test_panel::SavedAnswers>(saved.path().toStdString()));

  auto repo = repository();
  const auto second = run(repo->getStreamsForCategory("2"));
  ASSERT_EQ(second.size(), 10U);
  const auto stored = run(cache.getStreams(account, "2"));
  // Stored numbers run from 1 to 10, not from 21 to 30 as in the file. Kept as they were, 30 would
  // exceed 10 + 5 and mark the list as bulk numbered.
  EXPECT_EQ(stored->front().num, 1);
  EXPECT_EQ(stored->back().num, 10);
  EXPECT_EQ(run(repo->getAllLiveStreams(true)).size(), 30U);
  EXPECT_EQ(run(repo->getCategories()).size(), 6U)
      << "actions without a saved answer are generated";
}

// A category of thousands is prepared on a worker: it must show the same rows as a short one
// (no radio, no hidden adult channel, the category's name on each, sorted by name, families
// folded into one row) from the cache and from the panel, and the family index must know its
// names afterwards.
TEST_F(LiveRepositoryTest, ACategoryOfThousandsShowsItsRowsAsAShortOneDoes) {
  data::LiveCategory news;
  news.categoryId = "1";
  news.categoryName = "News";
  run(cache.saveCategories(account, {news}));
  setGate(true, data::AdultContentMode::hide);
  // Twelve channels make the short list and 2500 the long one; both passes must meet the same
  // checks.
  for (const int plain : {12, 2500}) {
    std::vector<LiveStream> list;
    // Added from the highest number down, so a sorted result cannot come from the input order.
    // Adding 100000 gives the numbers equal length, which makes text order match number order.
    for (int k = plain; k >= 1; --k)
      list.push_back(channel(100 + k, k, "1", "Chan " + std::to_string(100000 + k)));
    // The two variants lie far apart, in the middle and near the end, so folding must work across
    // the whole list.
    list.insert(list.begin() + plain / 2, channel(1, 1, "1", "Pro TV SD"));
    list.push_back(channel(2, 2, "1", "Pro TV HD"));
    list.push_back(channel(3, 3, "1", "Radio Zu"));
    list.push_back(channel(4, 4, "1", "Late", true));
    run(cache.saveStreams(account, "1", list));
    // Forgets the family learnt in the pass before, so this list has to teach it again.
    groups.clear();
    auto repo = repository(true);
    for (const bool peek : {true, false}) {
      SCOPED_TRACE(std::to_string(plain) + (peek ? " channels, peeked" : " channels, read"));
      const auto rows = run(peek ? repo->peekStreamsForCategory("1", std::string("News"))
                                 : repo->getStreamsForCategory("1", std::string("News")));
      // Four channels were added to the plain ones: the two Pro TV variants become one row, and
      // the radio and adult channels vanish.
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(plain) + 1)
          << "plain channels and one family";
      std::vector<std::string> plainNames;
      int families = 0;
      for (const auto& row : rows) {
        EXPECT_EQ(row.categoryName, std::optional<std::string>("News"));
        EXPECT_NE(row.streamId, 3) << "radio";
        EXPECT_NE(row.streamId, 4) << "adult";
        if (row.name == "Pro TV HD") {
          ++families;
        } else {
          plainNames.push_back(row.name);
        }
      }
      EXPECT_EQ(families, 1);
      EXPECT_TRUE(std::is_sorted(plainNames.begin(), plainNames.end()));
      // The SD stream answers with the family's HD name, which it could not get from its own name.
      EXPECT_EQ(groups.formatListDisplayName(channel(1, 1, "1", "Pro TV SD")), "Pro TV HD");
    }
  }
}

}  // namespace
}  // namespace tarvio::catalogue::test
