/*
 * Runs the content warm-up against a test panel and checks what it restores, asks for and reports.
 * Most tests prepare a session, and some first let an earlier container store data that a second
 * one finds; the request log is then cleared so that what follows can be told apart from the
 * preparation. warm() returns after its fast half, while the background half goes on in the same
 * container, so tests that reach that half keep spinning until its requests have ended. Two tests
 * check pure choices: the categories to warm and whether the guide cache is deferred.
 */
#include "frame/startup/startup_content_warmup.h"

#include <set>
#include <string>
#include <vector>

#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/navigation_memory.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/device/device_info_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_catalog_cache.h"
#include "frame/startup/startup_providers.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;
using support::blockingWait;
using test_panel::PanelFault;

namespace {

// A start over what an earlier run left: `cachedCategory` (when given) has its channels stored,
// `remembered` is the stored browse position. The session is restored and settled.
std::unique_ptr<support::state::ProviderContainer> restoredStart(
    FrameFixture& f, std::optional<std::string> cachedCategory,
    std::optional<std::string> remembered) {
  {
    // The earlier run has a scope and container of its own, so the second container can know its
    // category and browse position only from what the fixture keeps between them.
    auto earlier = f.makeContainer();
    EXPECT_TRUE(blockingWait(
        earlier->notifier(authProvider).loginFromResolvedCredentials(f.credentials())));
    auto repository = earlier->read(liveRepositoryProvider);
    if (cachedCategory) blockingWait(repository->getStreamsForCategory(*cachedCategory));
    blockingWait(earlier->notifier(appPreferencesProvider).loaded());
    if (remembered) {
      blockingWait(earlier->notifier(appPreferencesProvider).setLastLiveBrowse(remembered, {}));
    }
    EXPECT_TRUE(FrameFixture::endAndSettle(earlier));  // before the next session starts
  }
  auto c = f.makeContainer();
  // No credentials are passed here: the session comes from what the earlier login stored, as on a
  // real restart.
  blockingWait(c->notifier(authProvider).bootstrap());
  blockingWait(c->notifier(appPreferencesProvider).loaded());
  FrameFixture::spin(200);  // the restored session's refresh has landed
  return c;
}

TEST(StartupContentWarmupTest, TheRestoredCategoryIsTheRememberedOneElseTheFirstCachedOne) {
  struct Row {
    const char* name;
    std::optional<std::size_t> cached;
    std::optional<std::string> remembered;  // a category index, or an unknown id
    std::optional<std::size_t> selected;
  };
  // The order of choice is the remembered category if listed, then the first with stored channels,
  // then the panel's first. In the third row "no-such" is not listed, so the cached index 1 wins;
  // in the last row neither exists and index 0 is selected.
  const Row rows[] = {
      {"remembered and listed", std::nullopt, "2", 2},
      {"no memory: the first with cached channels", 1, std::nullopt, 1},
      {"remembered but gone: the cached one", 1, "no-such", 1},
      {"nothing cached, nothing remembered: the first of the panel's", std::nullopt, std::nullopt,
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FrameFixture f;
    const auto category = [&](std::size_t i) {
      return f.panel.catalogue().liveCategories().at(i).id;
    };
    std::optional<std::string> cached, remembered = row.remembered;
    if (row.cached) cached = category(*row.cached);
    // Real ids are known only once the fixture's panel exists, so "2" stands for an index and is
    // swapped for that category's id. "no-such" passes through unchanged and stays unknown.
    if (remembered == "2") remembered = category(2);
    auto c = restoredStart(f, cached, remembered);
    // The earlier run and the restored session have already asked the panel; their requests are
    // dropped before the warm-up.
    f.panel.clearRequests();

    blockingWait(StartupContentWarmup::warm(*c));

    EXPECT_TRUE(c->read(contentCacheReadyProvider));
    EXPECT_FALSE(c->read(liveCategoriesProvider).categories.empty());
    const auto streams = c->read(liveStreamsProvider);
    if (row.selected) {
      EXPECT_EQ(streams.selectedCategoryId, category(*row.selected));
      EXPECT_FALSE(streams.streams.empty());
    } else {
      EXPECT_EQ(streams.selectedCategoryId, std::nullopt);
    }
    // A cached category opens without waiting for the panel's channel list.
    if (row.cached && row.selected == row.cached) {
      EXPECT_FALSE(streams.isLoading);
    }
    EXPECT_TRUE(FrameFixture::endAndSettle(c));
  }
}

// The player API actions asked since the last clear, in order.
std::vector<std::string> actions(const FrameFixture& f) {
  std::vector<std::string> asked;
  for (const auto& r : f.panel.requests("/player_api.php")) {
    // A request without an action is kept as an empty string, so the list has one entry per
    // request and keeps their order.
    asked.push_back(r.queryValue("action").value_or(""));
  }
  return asked;
}
int count(const std::vector<std::string>& asked, const std::string& action) {
  return static_cast<int>(std::count(asked.begin(), asked.end(), action));
}
// The categories whose lists of `action` were asked, in order.
std::vector<std::string> categoriesAsked(const FrameFixture& f, const std::string& action) {
  std::vector<std::string> ids;
  for (const auto& r : f.panel.requests("/player_api.php")) {
    // Requests for a whole list carry no category_id and are left out, so a full catalogue fetch
    // is not mistaken for the warming of one category.
    if (r.queryValue("action") == action && r.queryValue("category_id")) {
      ids.push_back(*r.queryValue("category_id"));
    }
  }
  return ids;
}

// Short enough for a test, long enough for the loopback panel.
ContentWarmupLimits quickLimits() {
  ContentWarmupLimits limits;
  limits.guideDelay = 50ms;
  limits.genrePrefetchWait = 50ms;
  limits.genrePrefetchWaitTv = 50ms;
  limits.enrichmentWait = 50ms;
  limits.enrichmentWaitTv = 50ms;
  // Longer than the other waits, so the loopback panel can answer the counts, yet far below the
  // 2500 ms delay of the slow-panel test, where this limit has to run out first.
  limits.backgroundCounts = 300ms;
  return limits;
}

std::unique_ptr<support::state::ProviderContainer> quickContainer(FrameFixture& f) {
  return std::make_unique<support::state::ProviderContainer>(
      f.overrides({contentWarmupLimitsProvider.overrideWithValue(quickLimits())}));
}

// A start after an earlier run stored the whole catalogue and the category lists named.
std::unique_ptr<support::state::ProviderContainer> startOverStoredCatalogue(FrameFixture& f,
                                                                            bool liveCategories,
                                                                            bool movieCategories,
                                                                            bool seriesCategories) {
  {
    auto earlier = f.makeContainer();
    EXPECT_TRUE(blockingWait(
        earlier->notifier(authProvider).loginFromResolvedCredentials(f.credentials())));
    // The three count refreshes fetch and store the full live, movie and series lists, which is
    // what makes isOnDevice true for the next container.
    blockingWait(earlier->read(liveRepositoryProvider)->refreshAllCategoryCounts());
    blockingWait(earlier->read(vodRepositoryProvider)->refreshAllCategoryCounts());
    blockingWait(earlier->read(seriesRepositoryProvider)->refreshAllCategoryCounts());
    // The category lists are stored separately from the catalogue. One that is not loaded here
    // stays empty for the next start, and that is the difference the callers vary.
    if (liveCategories) blockingWait(earlier->notifier(liveCategoriesProvider).load());
    if (movieCategories) blockingWait(earlier->notifier(vodCategoriesProvider).load());
    if (seriesCategories) blockingWait(earlier->notifier(seriesCategoriesProvider).load());
    FrameFixture::spin(200);
  }
  auto c = quickContainer(f);
  blockingWait(c->notifier(authProvider).bootstrap());
  blockingWait(c->notifier(appPreferencesProvider).loaded());
  FrameFixture::spin(200);
  // Callers rely on this precondition: without a stored catalogue the warm-up would take the path
  // of a first run.
  EXPECT_TRUE(blockingWait(StartupCatalogCache::isOnDevice(*c)));
  return c;
}

TEST(StartupContentWarmupTest, TheFastHalfAsksThePanelOnlyForTheEmptyCategoryLists) {
  struct Row {
    const char* name;
    bool live, movies, series;  // stored category lists
    std::vector<std::string> asked;
  };
  // Each row names the category requests expected in the fast half. With live and movies stored
  // but series missing, get_series_categories is the single one; with the three lists stored there
  // is none.
  const Row rows[] = {
      {"every list cached", true, true, true, {}},
      {"only the series list empty", true, true, false, {"get_series_categories"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FrameFixture f;
    auto c = startOverStoredCatalogue(f, row.live, row.movies, row.series);
    f.panel.clearRequests();

    blockingWait(StartupContentWarmup::warm(*c));

    // warm() returns with the fast half done; the background half has not asked anything yet.
    const auto asked = actions(f);
    std::vector<std::string> categoryRequests;
    for (const auto& a : asked) {
      // Only category list requests are compared, so other actions, such as a channel list, may
      // appear without failing the row.
      if (a.ends_with("_categories")) categoryRequests.push_back(a);
    }
    EXPECT_EQ(categoryRequests, row.asked);
    EXPECT_TRUE(c->read(contentCacheReadyProvider));
    // Holds for both rows: the list comes either from storage or from the one request made for it.
    EXPECT_FALSE(c->read(seriesCategoriesProvider).categories.empty());
    FrameFixture::spin(1500);  // the background half runs out with short waits
  }
}

TEST(StartupContentWarmupTest, AFirstRunShowsEachStageWhileTheBarNeverGoesBack) {
  FrameFixture f;
  auto c = quickContainer(f);
  ASSERT_TRUE(
      blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(f.credentials())));
  FrameFixture::spin(200);
  // Makes sure this is a first run. With a stored catalogue the warm-up would have no reason to
  // fetch the lists whose stages are checked below.
  ASSERT_FALSE(blockingWait(StartupCatalogCache::isOnDevice(*c)));
  std::vector<StartupProgressState> seen;
  auto subscription =
      c->listen(startupProgressProvider, [&](const auto&, const StartupProgressState& next) {
        // The listener also hears changes of the drawn progress alone. Keeping a state only when
        // its target or stage differs from the last one leaves the reports of the warm-up.
        if (seen.empty() || seen.back().target != next.target || seen.back().stage != next.stage) {
          seen.push_back(next);
        }
      });
  tarvio::test::LogCapture log("StartupWarmup");

  blockingWait(StartupContentWarmup::warm(*c));

  ASSERT_FALSE(seen.empty());
  // Equal neighbours are allowed, since a report may change the stage and keep the target; only a
  // drop fails.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].target, seen[i - 1].target);
  using Stage = StartupBootStage;
  // The three stages at 0.68 are separate reports at an unchanged target, and finalizing appears
  // twice because its target moves from 0.88 to 1.0. The comparison covers order as well as
  // values.
  const std::vector<std::pair<Stage, double>> expected{
      {Stage::loadingSeries, 0.68}, {Stage::loadingLive, 0.68}, {Stage::loadingMovies, 0.68},
      {Stage::loadingSeries, 0.72}, {Stage::finalizing, 0.88},  {Stage::finalizing, 1.0}};
  std::vector<std::pair<Stage, double>> tail;
  for (const auto& state : seen) {
    // Earlier reports are left out of the exact comparison and are held only to the rule above
    // that targets do not fall.
    if (state.target >= 0.68) tail.emplace_back(state.stage, state.target);
  }
  EXPECT_EQ(tail, expected);
  EXPECT_TRUE(c->read(contentCacheReadyProvider));
  EXPECT_TRUE(blockingWait(StartupCatalogCache::isOnDevice(*c)));
  for (const char* phase : {"categories_cache ", "browse_restore ", "total_startup "}) {
    EXPECT_TRUE(log.text().contains(QString::fromLatin1(phase))) << phase;
  }
  // The \1 refers back to the first number, so both have to be equal: "total_startup 812ms (total
  // 812ms)" matches, while a total of 813 would not. The last phase therefore spans the whole run.
  EXPECT_TRUE(log.text().contains(QRegularExpression("total_startup (\\d+)ms \\(total \\1ms\\)")))
      << log.text().toStdString();
  EXPECT_TRUE(FrameFixture::endAndSettle(c));
}

TEST(StartupContentWarmupTest, TheSessionCategoriesAreTheRememberedOneAndTheFirstOthers) {
  // Both sizes exceed what is warmed, five live and three movie categories, so the lists asked
  // show where the choice stops.
  FrameFixture f(test_panel::CatalogueSize{.liveCategories = 11, .vodCategories = 5});
  const auto& live = f.panel.catalogue().liveCategories();
  const auto& movies = f.panel.catalogue().vodCategories();
  auto c = quickContainer(f);
  ASSERT_TRUE(
      blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(f.credentials())));
  blockingWait(c->notifier(appPreferencesProvider).loaded());
  // Index 7 lies outside the first five, so a request for it can only come from the remembered
  // position.
  blockingWait(c->notifier(appPreferencesProvider).setLastLiveBrowse(live[7].id, {}));
  // The panel lists no category with this id, which stands for one deleted since the last visit.
  blockingWait(c->notifier(appPreferencesProvider).setLastVodMovieBrowse("removed", {}));
  blockingWait(c->notifier(liveCategoriesProvider).load());
  blockingWait(c->notifier(vodCategoriesProvider).load());
  FrameFixture::spin(300);
  // Signing in and loading the lists caused requests too. After the spin they are dropped, so the
  // exact comparisons below see only the session warm-up.
  f.panel.clearRequests();

  blockingWait(StartupContentWarmup::warmSessionCategories(*c));

  // The remembered category goes first and takes one of the five places, leaving four for the
  // panel's first ones: 7, 0, 1, 2, 3.
  EXPECT_EQ(categoriesAsked(f, "get_live_streams"),
            (std::vector<std::string>{live[7].id, live[0].id, live[1].id, live[2].id, live[3].id}));
  // The removed one is skipped; three others, one after the other.
  EXPECT_EQ(categoriesAsked(f, "get_vod_streams"),
            (std::vector<std::string>{movies[0].id, movies[1].id, movies[2].id}));
  EXPECT_TRUE(FrameFixture::endAndSettle(c));
}

TEST(StartupContentWarmupTest, TheCategoriesToWarmSkipTheListsOwnAndStartWithTheRemembered) {
  const auto category = [](std::string id, bool isVirtual = false) {
    data::LiveCategory c;
    c.categoryId = std::move(id);
    c.isVirtual = isVirtual;
    return c;
  };
  const std::vector<data::LiveCategory> listed{category("__all_channels__", true),
                                               category("__catchup__", true),
                                               category("news"),
                                               category("sport"),
                                               category("film"),
                                               category("music"),
                                               category("kids"),
                                               category("docs")};
  struct Row {
    const char* name;
    std::optional<std::string> remembered;
    std::vector<std::string> ids;
  };
  // The result holds at most five ids without duplicates. "docs" at the front leaves room for four
  // others, so "kids" drops out; "sport" is already among the first five, so moving it to the
  // front loses nobody.
  const Row rows[] = {
      {"nothing remembered", std::nullopt, {"news", "sport", "film", "music", "kids"}},
      {"remembered one of the later", "docs", {"docs", "news", "sport", "film", "music"}},
      {"remembered one of the first: listed once",
       "sport",
       {"sport", "news", "film", "music", "kids"}},
      {"a list's own category is not remembered",
       "__recent__",
       {"news", "sport", "film", "music", "kids"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The predicate decides whether a remembered id may be restored at all, which is how
    // "__recent__" is turned down; the 5 is the cap on the result.
    EXPECT_EQ(StartupContentWarmup::categoriesToWarm(listed, row.remembered,
                                                     &isLiveBrowseRestoreCategoryId, 5),
              row.ids);
  }
}

TEST(StartupContentWarmupTest, TheGuideCacheIsDeferredOnceTheDeviceIsKnownElseOnAPhone) {
  // A flag the diagnostics answer at once, or only a moment later (still loading when asked).
  struct Flag {
    bool value;
    bool slow;
  };
  // The answer is a coroutine of its own with the flag in its frame: a coroutine lambda would
  // read its captures from the provider's copy, gone with the container before a slow one ends.
  struct Answer {
    static QCoro::Task<bool> of(Flag f) {
      if (f.slow) co_await QCoro::sleepFor(300ms);
      co_return f.value;
    }
  };
  const auto flag = [](Flag f) {
    // This lambda is an ordinary function that hands its flag by value to Answer::of, so the
    // running coroutine does not depend on the lambda's lifetime.
    return [f](support::state::Ref&) -> QCoro::Task<bool> { return Answer::of(f); };
  };
  struct Row {
    const char* name;
    Flag fireTv, tv, phone;
    bool defer;
  };
  // The phone flag matters only while neither TV flag gives an answer. One TV flag known to be
  // true is enough to defer, even with the other loading, and so are two known to be false. With
  // both loading, a phone defers and any other device does not.
  const Row rows[] = {
      {"known to be no TV", {false, false}, {false, false}, {false, false}, true},
      {"a TV while the other flag loads", {false, true}, {true, false}, {false, false}, true},
      {"loading, no phone: the whole cache first",
       {false, true},
       {false, true},
       {false, false},
       false},
      {"loading, a phone", {false, true}, {false, true}, {true, false}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FrameFixture f;
    support::state::ProviderContainer c(f.overrides({
        isFireTvDeviceProvider.overrideWith(flag(row.fireTv)),
        isAndroidTvDeviceProvider.overrideWith(flag(row.tv)),
        isAndroidPhoneProvider.overrideWith(flag(row.phone)),
    }));
    // Reading a provider starts its load. Both TV flags are started here, so that the quick ones
    // have answers and the slow ones are still loading when the question is put.
    c.read(isFireTvDeviceProvider);
    c.read(isAndroidTvDeviceProvider);
    // 50 ms lets the quick flags finish and stays well short of the 300 ms a slow one sleeps.
    FrameFixture::spin(50);  // the quick flags settle
    EXPECT_EQ(blockingWait(StartupContentWarmup::shouldDeferSplashEpgHydrate(c)), row.defer);
    FrameFixture::spin(400);  // the slow ones settle before their container goes
  }
}

TEST(StartupContentWarmupTest, TheBackgroundHalfGoesOnPastASlowPanelToTheGuide) {
  FrameFixture f;
  auto c = startOverStoredCatalogue(f, true, true, true);
  blockingWait(StartupContentWarmup::warm(*c));
  const auto selected = c->read(liveStreamsProvider).selectedCategoryId;
  // The guide is loaded for the channels of the live list, so the last wait needs a category to be
  // selected.
  ASSERT_TRUE(selected);
  // The movie counts hang past their limit; the reload and the guide still follow.
  f.panel.setFault("/player_api.php", PanelFault::delayed(2500ms), "get_vod_streams");
  // The fast half's requests go, so what is counted below was asked by the background half.
  f.panel.clearRequests();
  tarvio::test::LogCapture log("StartupWarmup");

  // This line marks the guide stage, which comes after the movie counts. Reaching it shows that
  // the hanging request was given up and did not end the sequence.
  EXPECT_TRUE(FrameFixture::waitFor([&] { return log.text().contains("epg_preload "); }, 8000))
      << log.text().toStdString();

  const auto asked = actions(f);
  for (const char* action :
       {"get_live_categories", "get_vod_categories", "get_series_categories"}) {
    EXPECT_GE(count(asked, action), 1) << action;  // the forced reload
  }
  EXPECT_GE(count(asked, "get_series"), 1);  // the counts
  // The guide of the live list's channels.
  EXPECT_TRUE(FrameFixture::waitFor([&] {
    const auto now = actions(f);
    // Either action counts as a guide request, and the log is read again on each pass because such
    // requests can come after the first snapshot.
    return count(now, "get_short_epg") + count(now, "get_simple_data_table") > 0;
  }));
  // Outlasts the 2500 ms delay, so the late answers find their container still there.
  FrameFixture::spin(3000);  // the slow answers land
}

}  // namespace
