/*
 * Checks how an account's cached catalogue is dropped and its lists reloaded, with real
 * repositories writing to the fixture's database from its test panel. The host passed to the
 * actions records each call as a short word, so a test can compare the exact order of steps. Row
 * counts per table, taken before and after, show what was deleted and what was kept. Tests that
 * need cached rows call fill() first, since SetUp only builds the repositories.
 */
#include "catalogue/catalogue_cache_actions.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "data/local/catalogue_cache_drop.h"
#include "data/local/favorite_live_dao.h"
#include "data/local/metadata_cache_dao.h"
#include "repository_fixture.h"

namespace tarvio::catalogue::test {
namespace {

using Kind = CatalogueReloadHost::Kind;

const char* name(Kind kind) {
  switch (kind) {
    case Kind::live:
      return "live";
    case Kind::vod:
      return "vod";
    case Kind::series:
      return "series";
  }
  return "";
}

// The frame's side, recording the steps; the live category loads run a real repository.
class RecordingHost : public CatalogueReloadHost {
 public:
  std::optional<std::int64_t> sessionAccountId() const override { return account; }
  void startCategoriesLoad(Kind kind) override {
    steps.push_back(std::string("start ") + name(kind));
    // The real load is started but not awaited, so a hanging request cannot hold the caller. The
    // task is kept here for the test to finish later.
    if (kind == Kind::live && live) pending.push_back(loadLive());
  }
  bool hasSelectedCategory(Kind kind) const override { return kind == Kind::vod && vodSelected; }
  QCoro::Task<void> refreshSelectedCategory(Kind kind) override {
    steps.push_back(std::string("refresh ") + name(kind));
    co_return;
  }
  QCoro::Task<void> clearEpgCache() override {
    steps.push_back("guide");
    co_return;
  }
  void clearPictureCaches() override { steps.push_back("pictures"); }
  void invalidateCatalogueProviders() override { steps.push_back("invalidate"); }

  // Swallows the failure of a load, so that a test running the pending task to its end does not
  // fail on the exception.
  QCoro::Task<void> loadLive() {
    try {
      co_await live->getCategories(true);
    } catch (const std::exception&) {
      // The list state would show it.
    }
  }

  // Empty means signed out; SetUp puts the fixture's account here.
  std::optional<std::int64_t> account;
  bool vodSelected = false;
  // Left null, the live load is only recorded and no request is made.
  LiveRepository* live = nullptr;
  std::vector<std::string> steps;
  std::vector<QCoro::Task<void>> pending;
};

class CatalogueCacheActionsTest : public RepositoryTest {
 protected:
  void SetUp() override {
    RepositoryTest::SetUp();
    const auto c = credentials();
    const data::PlaybackUrls urls(c.serverUrl, c.username, c.password);
    live = std::make_unique<LiveRepository>(account, c, urls, false, database, sharedGroups,
                                            nullptr, quickProfiles(), clock);
    vod =
        std::make_unique<VodRepository>(account, c, urls, false, database, quickProfiles(), clock);
    series =
        std::make_unique<SeriesRepository>(account, c, false, database, quickProfiles(), clock);
    host.account = account;
  }

  // Every catalogue table filled for the account.
  void fill() {
    // Each call caches another part of the catalogue. The detail calls take the first movie and
    // the first series, so the panel must have at least one of both.
    run(live->getCategories(true));
    run(live->getStreamsForCategory("1"));
    run(vod->getCategories(true));
    run(vod->getVodInfo(panel.catalogue().movies().front().streamId));
    run(series->getCategories(true));
    run(series->getSeriesInfo(panel.catalogue().series().front().seriesId));
    data::MetadataCacheDao metadata(database, clock);
    run(metadata.save(account, 1, data::MetadataContentType::vod, data::MetadataLanguage::romanian,
                      {}));
  }

  // The account's row count of every catalogue table.
  std::vector<std::int64_t> rows(std::int64_t accountId) {
    std::vector<std::int64_t> out;
    // Driven by the list the drop itself uses: a table added there is counted here too, and then
    // needs a row from fill() or the checks for non-empty tables fail.
    for (const auto table : data::CatalogueCacheDrop::kTables) {
      out.push_back(std::get<std::int64_t>(*db()->queryValue(
          "SELECT COUNT(*) FROM " + std::string(table) + " WHERE account_id = ?", accountId)));
    }
    return out;
  }

  // A second account holding a copy of every catalogue row of the first.
  std::int64_t copyAccount() {
    const auto connection = db();
    connection->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                        std::string("http://other.test"), std::string("other"));
    const auto other = connection->lastInsertRowId();
    // Column names are read from the schema, so the copy keeps working when a table gains columns.
    // Only account_id is replaced: for columns account_id and name and a new id of 2, the
    // statement selects 2, "name" from the first account's rows.
    for (const auto table : data::CatalogueCacheDrop::kTables) {
      std::vector<std::string> columns;
      auto info = connection->prepare("SELECT name FROM pragma_table_info(?)");
      info.bindAll(std::string(table));
      while (info.step()) columns.push_back(info.columnText(0));
      std::string names, values;
      for (const auto& column : columns) {
        const std::string quoted = '"' + column + '"';
        names += (names.empty() ? "" : ", ") + quoted;
        values += (values.empty() ? "" : ", ") +
                  (column == "account_id" ? std::to_string(other) : quoted);
      }
      connection->execute("INSERT INTO " + std::string(table) + " (" + names + ") SELECT " +
                              values + " FROM " + std::string(table) + " WHERE account_id = ?",
                          account);
    }
    return other;
  }

  // Members are destroyed in reverse order, so the host and its pending tasks outlast the
  // repositories; a test that starts loads has to finish them itself.
  RecordingHost host;
  std::unique_ptr<LiveRepository> live;
  std::unique_ptr<VodRepository> vod;
  std::unique_ptr<SeriesRepository> series;
};

TEST_F(CatalogueCacheActionsTest, DropForgetsTheAccountsCatalogueOnly) {
  fill();
  const auto other = copyAccount();
  const auto before = rows(other);
  // Without rows in every table beforehand, the zero counts after the drop would prove nothing.
  for (const auto count : rows(account)) EXPECT_GT(count, 0);
  data::FavoriteLiveDao favorites(database, clock);
  data::LiveStream favorite;
  favorite.streamId = 1001;
  favorite.name = "Channel 1";
  run(favorites.addFavorite(account, favorite));
  data::LiveStream hd = favorite;
  hd.name = "Pro TV HD";
  hd.epgChannelId = "protv.ro";
  data::LiveStream sd = hd;
  sd.streamId = 1002;
  sd.name = "Pro TV SD";
  // Two variants of one channel with the same guide id give the index a family, so the later count
  // of 0 shows that the drop emptied it.
  groups.rebuildIndex({hd, sd});
  ASSERT_GT(groups.familyCount(), 0U);

  run(CatalogueCacheActions::dropAppCache(host, database, groups));
  for (const auto count : rows(account)) EXPECT_EQ(count, 0);
  // The second account had the same rows under its own id, so a delete that missed the account
  // condition would show here.
  EXPECT_EQ(rows(other), before);
  EXPECT_EQ(run(favorites.count(account)), 1);
  EXPECT_EQ(groups.familyCount(), 0U);
  // Caches are cleared and providers invalidated before any load starts. The live refresh comes
  // although hasSelectedCategory is false for live; with vodSelected unset, movies and series are
  // only started.
  EXPECT_EQ(host.steps, (std::vector<std::string>{"guide", "pictures", "invalidate", "start live",
                                                  "refresh live", "start vod", "start series"}));
}

TEST_F(CatalogueCacheActionsTest, SignedOutNothingHappens) {
  fill();
  host.account.reset();
  run(CatalogueCacheActions::dropAppCache(host, database, groups));
  EXPECT_TRUE(host.steps.empty());
  for (const auto count : rows(account)) EXPECT_GT(count, 0);
}

TEST_F(CatalogueCacheActionsTest, AFailingDeleteDeletesNothingAndStops) {
  fill();
  const auto before = rows(account);
  // Makes the delete from one table fail. ABORT undoes only its own statement, so unchanged counts
  // in all tables mean the deletes from the others were rolled back as well.
  db()->execute(
      "CREATE TRIGGER keep_info BEFORE DELETE ON cache_series_info "
      "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  const auto families = groups.familyCount();
  EXPECT_ANY_THROW(run(CatalogueCacheActions::dropAppCache(host, database, groups)));
  EXPECT_EQ(rows(account), before);
  EXPECT_EQ(groups.familyCount(), families);
  // The guide is cleared before the deletes; pictures, invalidation and reloads come after them
  // and are not reached.
  EXPECT_EQ(host.steps, std::vector<std::string>{"guide"});
}

TEST_F(CatalogueCacheActionsTest, AHangingCategoryLoadDoesNotHoldTheReload) {
  host.live = live.get();
  host.vodSelected = true;
  // Only the live category request hangs. The full list of steps below shows that the reload went
  // on without its answer.
  panel.setFault("/player_api.php", test_panel::PanelFault::hanging(), "get_live_categories");
  run(CatalogueCacheActions::reloadAllCatalogLists(host));
  EXPECT_EQ(host.steps, (std::vector<std::string>{"start live", "refresh live", "start vod",
                                                  "refresh vod", "start series"}));
  panel.releaseHangs();
  // Once released, the loads must end while the live repository they use still exists.
  for (auto& task : host.pending) run(std::move(task));
}

TEST_F(CatalogueCacheActionsTest, AFetchSpanningTheDropWritesNothing) {
  using namespace std::chrono_literals;
  // The delay keeps the stream request open long enough for the drop to run in between.
  panel.setFault("/player_api.php", test_panel::PanelFault::delayed(300ms), "get_live_streams");
  auto spanning = live->getStreamsForCategory("2", std::nullopt, true);
  // The request must have reached the panel before the drop; otherwise the fetch might begin after
  // it and would not span it.
  ASSERT_TRUE(waitForRequests(1));
  run(CatalogueCacheActions::dropAppCache(host, database, groups));
  // The caller still gets its four streams; only the write to the cache is given up.
  EXPECT_EQ(run(std::move(spanning)).size(), 4U);
  EXPECT_EQ(rows(account), std::vector<std::int64_t>(data::CatalogueCacheDrop::kTables.size(), 0));
}

}  // namespace
}  // namespace tarvio::catalogue::test
