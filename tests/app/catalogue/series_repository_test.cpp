/*
 * Runs series repositories against a loopback panel and a temporary database, checking index
 * filling, resume entries, stored details and search. The repositories and the fixture's cache
 * object share one database and one manual clock, so a test can plant rows through the cache, age
 * them by moving the clock, and read them back through a repository. Request counts taken from the
 * panel tell a stored answer from a fetched one. A fault stays set on the panel until it is
 * cleared, so the order of faults, calls and clears matters.
 */
#include "catalogue/series_repository.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/catalogue_search_index.h"
#include "data/local/series_cache_dao.h"
#include "data/records/series_info_parser.h"
#include "repository_fixture.h"

namespace tarvio::catalogue::test {
namespace {

class SeriesRepositoryTest : public RepositoryTest {
 protected:
  // Two categories of 150 make 300 series, more than the page of 200 asked for below, so paging
  // has a remainder to show.
  SeriesRepositoryTest() : RepositoryTest({.seriesCategories = 2, .seriesPerCategory = 150}) {}

  std::unique_ptr<SeriesRepository> repository(bool sortByName = false) {
    return std::make_unique<SeriesRepository>(account, credentials(), sortByName, database,
                                              quickProfiles(), clock);
  }

  // The title puts a literal 0 before the number, so the number must have one digit: 2 gives "Show
  // S01E02".
  data::SeriesEpisode episode(std::int64_t id, std::int64_t seriesId, std::int64_t number) {
    return data::SeriesEpisode{.id = id,
                               .episodeNumber = number,
                               .title = "Show S01E0" + std::to_string(number),
                               .seasonNumber = 1,
                               .seriesId = seriesId,
                               .seriesName = "Show"};
  }

  data::SeriesCacheDao cache{database, clock};
};

TEST_F(SeriesRepositoryTest, AnEmptyIndexIsFilledByOneWholeCatalogueFetch) {
  auto repo = repository();
  const auto page =
      run(repo->getSeriesForCategory(SeriesRepository::kAllId, std::nullopt, false, 200));
  EXPECT_EQ(page.size(), 200U);
  // Counts only requests without a category: the index is filled by one whole request, not one per
  // category.
  EXPECT_EQ(sent("get_series", std::nullopt, true), 1);
  EXPECT_EQ(run(repo->countSeriesForCategory(SeriesRepository::kAllId)), 300);
  EXPECT_EQ(run(repo->getSeriesForCategory(SeriesRepository::kAllId, std::nullopt, false, 200, 200))
                .size(),
            100U);
  // Still one request in total, so the count and the second page (300 - 200 = 100) came from
  // stored rows.
  EXPECT_EQ(sent("get_series"), 1);
}

TEST_F(SeriesRepositoryTest, ContinueItemsAreOnePerEpisode) {
  auto repo = repository();
  run(repo->saveEpisodeProgress(episode(71, 7, 1), 100, 1000));
  // The clock stands still by itself; without these steps the saves would share one time and their
  // order would be undefined.
  clock.advance(1000);
  run(repo->saveEpisodeProgress(episode(72, 7, 2), 200, 1000));
  clock.advance(1000);
  run(repo->saveEpisodeProgress(episode(81, 8, 1), 300, 1000));
  const auto items = run(repo->getSeriesForCategory(SeriesRepository::kContinueId));
  // Series 7 has two saved episodes and series 8 one, so grouping by series would give two entries
  // here. Episode 72, saved second, sits in the middle.
  ASSERT_EQ(items.size(), 3U);
  EXPECT_EQ(items[0].categoryName, std::optional<std::string>("Continue"));
  EXPECT_EQ(items[1].resumeEpisodeId, std::optional<std::int64_t>(72));
  EXPECT_EQ(items[1].resumeEpisodeLabel, std::optional<std::string>("S01E02"));
  EXPECT_EQ(items[1].name, "Show");
  EXPECT_EQ(run(repo->countSeriesForCategoryCached(SeriesRepository::kContinueId)), 3);
  EXPECT_EQ(run(repo->latestContinueForSeries(7))->contentId, 72);
  EXPECT_FALSE(run(repo->latestContinueForSeries(9)));
}

TEST_F(SeriesRepositoryTest, StoredDetailsAreRefetchedWhenUnplaceableOrUnreadable) {
  auto repo = repository();
  const auto id = panel.catalogue().series().front().seriesId;
  struct Case {
    const char* stored;
    int requests;
  };
  // An empty episode list is readable and costs no request. An object where a season's episodes
  // belong, or a list where the name belongs, makes the stored text useless and costs one.
  for (const Case c : {Case{R"({"info":{"name":"S"},"episodes":[]})", 0},
                       Case{R"({"info":{"name":"S"},"episodes":{"x":{"y":1}}})", 1},
                       Case{R"({"info":{"name":["not","text"]}})", 1}}) {
    panel.clearRequests();
    run(cache.saveSeriesInfo(account, id, c.stored));
    const auto info = run(repo->getSeriesInfo(id));
    EXPECT_EQ(sent("get_series_info"), c.requests) << c.stored;
    if (c.requests > 0) {
      EXPECT_TRUE(data::SeriesInfoParser::firstSeasonWithEpisodes(info)) << c.stored;
    }
  }
  // Unreadable and the panel failing: the panel's error reaches the caller.
  run(cache.saveSeriesInfo(account, id, R"({"info":{"name":["not","text"]}})"));
  // The fault names one action, so other player API requests still succeed.
  panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500), "get_series_info");
  EXPECT_THROW(run(repo->getSeriesInfo(id)), data::XtreamApiException);
  // Readable but stale: served when the panel fails.
  run(cache.saveSeriesInfo(account, id, R"({"info":{"name":"Old"},"episodes":[]})"));
  // One millisecond more than 24 hours. The fault above is still set, so "Old" can only come from
  // the stored row.
  clock.advance(86'400'001);
  EXPECT_EQ(run(repo->getSeriesInfo(id)).info.name, "Old");
}

std::vector<std::int64_t> seriesIds(const std::vector<data::SeriesListItem>& items) {
  std::vector<std::int64_t> out;
  for (const auto& item : items) out.push_back(item.seriesId);
  return out;
}

TEST_F(SeriesRepositoryTest, SearchAnswersAsTheCacheDoes) {
  const std::string category = panel.catalogue().series().back().categoryId;
  const SearchIds viaRepository = [&](bool byName, const std::string& query,
                                      const std::optional<std::string>& in) {
    return seriesIds(run(repository(byName)->searchSeriesItems(query, in)));
  };
  const SearchIds viaCache = [&](bool byName, const std::string& query,
                                 const std::optional<std::string>& in) {
    const auto order = byName ? data::SeriesOrder::byName : data::SeriesOrder::byLastModified;
    return seriesIds(run(cache.searchSeries(account, query, in, order)));
  };
  const auto check = [&](const char* when) {
    expectSameSearches(when, {"s", "series 3001", "SERIES 2", "Twin", "nothing", " "}, category,
                       viaRepository, viaCache);
  };
  auto repo = repository();
  run(repo->refreshAllCategoryCounts());
  check("after the whole fetch");
  // The names differ only in case and the times are equal, so both list orders have a tie that the
  // two searches must break alike.
  const std::string twins = R"([{"name":"Twin","series_id":39001,"category_id":")" + category +
                            R"(","last_modified":"5"},{"name":"twin","series_id":39002,)" +
                            R"("category_id":")" + category + R"(","last_modified":"5"}])";
  panel.setFault("/player_api.php", test_panel::PanelFault::answer("application/json", twins),
                 "get_series");
  run(repo->getSeriesForCategory(category, std::nullopt, true));
  check("after a category fetch");
  panel.clearFaults();
  // The search index is shared by the whole process, so a new repository would still find the old
  // entries; dropping the account forces a rebuild.
  CatalogueSearchIndex::instance().dropAccount(account);
  run(repo->refreshAllCategoryCounts());
  check("after a drop and a refresh");
}

}  // namespace
}  // namespace tarvio::catalogue::test
