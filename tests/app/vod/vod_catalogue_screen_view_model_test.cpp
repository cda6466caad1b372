#include "vod/vod_catalogue_screen_view_model.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/common/service_scope.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "playback/global_playback_gate.h"
#include "support/router/router.h"
#include "vod/movies_screen_view_model.h"
#include "vod/series_catalogue_traits.h"
#include "vod/series_screen_view_model.h"
#include "vod_screen_session.h"

namespace tarvio::vod {
namespace {

using frame::test::FrameFixture;
using support::blockingWait;

// The screens' state on the loopback panel's catalogue, with frames drawn by hand.
class VodCatalogueScreenViewModelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    movies.reset();
    series.reset();
    session.reset();
  }
  void boot(test::VodScreenSession::Options options = {}) {
    session = std::make_unique<test::VodScreenSession>(std::move(options));
    ASSERT_TRUE(session->ready());
    c = &session->container();
  }
  VodCatalogueScreenViewModel::Environment environment() {
    VodCatalogueScreenViewModel::Environment e;
    e.container = c;
    e.afterFrame = [this](std::function<void()> step) { frames.push_back(std::move(step)); };
    e.runtime.gate = &gate;
    return e;
  }
  void makeMovies() {
    movies = std::make_unique<MoviesScreenViewModel>(environment());
    movies->start();
  }
  // Draws frames until none is asked for (at most `limit`), letting answers in between.
  void drawFrames(int limit = 8) {
    for (int i = 0; i < limit; ++i) {
      FrameFixture::spin(80);
      if (frames.empty()) continue;
      auto due = std::move(frames);
      frames.clear();
      for (auto& step : due) step();
    }
  }
  const frame::VodMoviesState& moviesState() const {
    return c->notifier(frame::vodMoviesProvider).state();
  }
  const data::AppPreferences& preferences() const {
    return c->notifier(frame::appPreferencesProvider).state().preferences;
  }
  // The grid as the view would report it: laid out, 6 columns, tall enough to page.
  void layOut(TvVodFocusViewState& view, double contentExtent) {
    view.setBoxWidth(1000);
    view.setViewportHeight(600);
    view.setContentExtent(contentExtent);
    view.setAttachedForTesting(true);
  }

  std::unique_ptr<test::VodScreenSession> session;
  support::state::ProviderContainer* c = nullptr;
  playback::GlobalPlaybackGate gate;
  std::vector<std::function<void()>> frames;
  std::unique_ptr<MoviesScreenViewModel> movies;
  std::unique_ptr<SeriesScreenViewModel> series;
};

// Made by QML, the view model is read before its services arrive: their arrival tells the view
// that what it showed (no category, no titles) changed, as the list may already be on a category.
TEST_F(VodCatalogueScreenViewModelTest, TheArrivalOfItsServicesRefreshesWhatTheViewRead) {
  boot();
  data::VodCategory category;
  category.categoryId = "101";
  category.categoryName = "Movies 1";
  blockingWait(c->notifier(frame::vodMoviesProvider).selectCategory(category));
  ASSERT_FALSE(moviesState().filtered.empty());
  MoviesScreenViewModel made(nullptr);
  EXPECT_EQ(made.contentPanelView(), VodCatalogueScreenViewModel::ContentPanel::NoCategory);
  QSignalSpy list(&made, &VodCatalogueScreenViewModel::listChanged);
  QSignalSpy categories(&made, &VodCatalogueScreenViewModel::categoriesChanged);
  frame::ServiceScope scope(*c);
  made.setServices(&scope);
  made.componentComplete();
  EXPECT_GE(list.count(), 1);
  EXPECT_GE(categories.count(), 1);
  EXPECT_EQ(made.contentPanelView(), VodCatalogueScreenViewModel::ContentPanel::Titles);
  made.dispose();
}

TEST_F(VodCatalogueScreenViewModelTest, RestoresTheRememberedCategoryThenItsOffsetAFrameLater) {
  boot({.rememberedMovieCategory = "102", .rememberedMovie = 20310});
  blockingWait(c->notifier(frame::appPreferencesProvider).setLastVodGridScroll(5000));
  makeMovies();
  layOut(*movies->gridState(), 3000);
  drawFrames();
  ASSERT_TRUE(FrameFixture::waitFor([&] { return moviesState().selectedCategoryId == "102"; }));
  drawFrames();
  // Clamped to the grid's extent; the entry focus is the remembered movie's cell.
  EXPECT_DOUBLE_EQ(movies->gridState()->offset(), 2400);
  EXPECT_EQ(moviesState().filtered.at(movies->focusedIndex()).streamId, 20310);
  EXPECT_TRUE(movies->gridNode()->focusPending());
}

TEST_F(VodCatalogueScreenViewModelTest, LateCategoriesAreRestoredWhenTheyArrive) {
  boot({.rememberedMovieCategory = "102", .rememberedMovie = 20305});
  // The screen opens before the categories are there.
  c->notifier(frame::vodCategoriesProvider).reset();
  c->notifier(frame::vodMoviesProvider).clearSelection();
  makeMovies();
  layOut(*movies->gridState(), 5000);
  drawFrames();
  EXPECT_TRUE(movies->restorePending());
  EXPECT_FALSE(moviesState().selectedCategoryId);
  blockingWait(c->notifier(frame::vodCategoriesProvider).load());
  ASSERT_TRUE(FrameFixture::waitFor([&] { return moviesState().selectedCategoryId == "102"; }));
  EXPECT_FALSE(movies->restorePending());
  drawFrames();
  // Entered before its list was there: the focus lands on the remembered movie once it is.
  EXPECT_EQ(moviesState().filtered.at(movies->focusedIndex()).streamId, 20305);
  EXPECT_TRUE(movies->gridNode()->focusPending());
}

TEST_F(VodCatalogueScreenViewModelTest, AVirtualRememberedCategoryIsNotRestored) {
  boot({.rememberedMovieCategory = "__vod_favorites__"});
  makeMovies();
  drawFrames();
  // The default: the first category of the panel's own.
  ASSERT_TRUE(FrameFixture::waitFor([&] { return moviesState().selectedCategoryId == "101"; }));
  EXPECT_EQ(preferences().lastVodMovieCategoryId, "101");
  EXPECT_EQ(preferences().lastVodMovieStreamId, 0);
}

TEST_F(VodCatalogueScreenViewModelTest, PagesOnlyTheWholeCatalogueWithin480OfTheEnd) {
  boot({.rememberedMovieCategory = "101"});
  makeMovies();
  drawFrames();
  ASSERT_TRUE(FrameFixture::waitFor([&] { return moviesState().selectedCategoryId == "101"; }));
  // A panel category is loaded whole: nothing to page.
  movies->gridScrolled(2000, 2100);
  FrameFixture::spin(200);
  EXPECT_EQ(moviesState().items.size(), 300u);
  const auto all = std::find_if(movies->categoryList().begin(), movies->categoryList().end(),
                                [](const auto& x) { return x.id == "__vod_all__"; });
  ASSERT_NE(all, movies->categoryList().end());
  ASSERT_TRUE(blockingWait(movies->selectCategory(*all, false)));
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !moviesState().isLoading; }));
  ASSERT_EQ(moviesState().items.size(), 200u);
  ASSERT_TRUE(moviesState().hasMore);
  movies->gridScrolled(1519, 2000);  // 481 from the end
  FrameFixture::spin(200);
  EXPECT_EQ(moviesState().items.size(), 200u);
  movies->gridScrolled(1520, 2000);
  movies->gridScrolled(1530, 2000);  // while the page loads: no second one
  // One page more: as far as the repository counts, at most 200 further.
  ASSERT_TRUE(FrameFixture::waitFor([&] { return moviesState().items.size() > 200u; }));
  FrameFixture::spin(200);
  const auto total = static_cast<std::size_t>(moviesState().totalCount);
  EXPECT_EQ(moviesState().items.size(), std::min<std::size_t>(400, total)) << total;
  EXPECT_FALSE(moviesState().isLoadingMore);
}

TEST_F(VodCatalogueScreenViewModelTest, StoresTheOffsetFromEightPixelsOn) {
  boot();
  makeMovies();
  drawFrames();
  struct Case {
    double offset;
    double stored;
  };
  for (const Case& step : {Case{7, 0}, Case{8, 8}, Case{15, 8}, Case{16, 16}}) {
    movies->gridScrolled(step.offset, 100000);
    FrameFixture::spin(100);
    EXPECT_DOUBLE_EQ(preferences().lastVodGridScrollOffset, step.stored) << step.offset;
  }
}

TEST_F(VodCatalogueScreenViewModelTest, TheListLayoutIsOneSettingForBothScreens) {
  boot();
  makeMovies();
  series = std::make_unique<SeriesScreenViewModel>(environment());
  series->start();
  drawFrames();
  EXPECT_EQ(series->layout(), VodCatalogueScreenViewModel::Layout::PosterGrid);
  movies->setBrowseLayout(VodCatalogueScreenViewModel::Layout::TitleList);
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] { return series->layout() == VodCatalogueScreenViewModel::Layout::TitleList; }));
  EXPECT_EQ(c->notifier(frame::tvSettingsProvider).state().settings.vodCategoryBrowseLayout,
            data::VodCategoryBrowseLayout::list);
  series->setBrowseLayout(VodCatalogueScreenViewModel::Layout::PosterGrid);
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] { return movies->layout() == VodCatalogueScreenViewModel::Layout::PosterGrid; }));
}

TEST_F(VodCatalogueScreenViewModelTest, TheSearchFieldFollowsTheQuery) {
  boot({.rememberedMovieCategory = "101"});
  makeMovies();
  drawFrames();
  ASSERT_TRUE(FrameFixture::waitFor([&] { return moviesState().selectedCategoryId == "101"; }));
  movies->searchController()->setText(QStringLiteral("Movie 2002"));
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] { return moviesState().searchQuery == "Movie 2002" && !moviesState().isLoading; }));
  EXPECT_FALSE(moviesState().filtered.empty());
  // Another category shows its whole list: the field empties with the query.
  const auto other = movies->categoryList()[static_cast<std::size_t>(
      std::find_if(movies->categoryList().begin(), movies->categoryList().end(),
                   [](const auto& x) { return x.id == "102"; }) -
      movies->categoryList().begin())];
  ASSERT_TRUE(blockingWait(movies->selectCategory(other, false)));
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !moviesState().isLoading; }));
  EXPECT_TRUE(moviesState().searchQuery.empty());
  EXPECT_TRUE(movies->searchController()->text().isEmpty());
  // A screen made while a query filters shows it.
  blockingWait(c->notifier(frame::vodMoviesProvider).search("Movie 2031"));
  movies.reset();
  makeMovies();
  EXPECT_EQ(movies->searchController()->text(), QStringLiteral("Movie 2031"));
}

TEST_F(VodCatalogueScreenViewModelTest, OkOpensTheMovieAndRemembersIt) {
  boot({.rememberedMovieCategory = "101"});
  makeMovies();
  drawFrames();
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !moviesState().filtered.empty(); }));
  const std::int64_t id = moviesState().filtered.at(3).streamId;
  movies->openIndex(3);
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] { return session->router().location() == "/movies/" + std::to_string(id); }));
  EXPECT_EQ(preferences().lastVodMovieCategoryId, "101");
  EXPECT_EQ(preferences().lastVodMovieStreamId, id);
}

TEST_F(VodCatalogueScreenViewModelTest, AContinueRowResumesInOrderAndNothingWithoutProgress) {
  std::vector<std::string> calls;
  frame::AdultAccessGate recordingGate =
      [&calls](support::state::ProviderContainer&, std::string label, bool,
               std::optional<std::string>, frame::GateCaller) -> QCoro::Task<bool> {
    calls.push_back("gate " + label);
    co_return true;
  };
  boot({.overrides = {frame::adultAccessGateProvider.overrideWithValue(recordingGate)}});
  gate.setLiveStopCallback([&calls]() -> QCoro::Task<void> {
    calls.push_back("stop");
    co_return;
  });
  auto played =
      c->listen(frame::vodPlaybackSessionProvider, [&calls](const auto&, const auto& next) {
        if (next) calls.push_back("resume " + next->stream.name);
      });
  data::SeriesListItem row{.name = "Series 30001", .seriesId = 30001};
  row.resumeEpisodeId = 40002;
  row.categoryName = "Continue";
  playback::ControllerRuntime runtime;
  runtime.gate = &gate;
  const auto alive = [] { return true; };
  // No saved progress: the gate asks, then nothing stops and nothing opens.
  blockingWait(SeriesCatalogueTraits::open(*c, row, "__series_continue__", runtime, alive));
  EXPECT_EQ(calls, std::vector<std::string>{"gate series_episode:40002"});
  EXPECT_EQ(session->router().location(), "/movies");
  // Saved progress: the gate, the other players stopped, the episode handed over, the player.
  calls.clear();
  data::SeriesEpisode episode{.id = 40002,
                              .episodeNumber = 2,
                              .title = "Series 30001 S01E02",
                              .seasonNumber = 1,
                              .seriesId = 30001,
                              .seriesName = "Series 30001"};
  blockingWait(c->read(frame::seriesRepositoryProvider)->saveEpisodeProgress(episode, 400, 1000));
  blockingWait(SeriesCatalogueTraits::open(*c, row, "__series_continue__", runtime, alive));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "gate series_episode:40002");
  EXPECT_EQ(calls[1], "stop");
  EXPECT_EQ(calls[2].rfind("resume ", 0), 0u);
  EXPECT_EQ(session->router().location(), "/vod-player");
  // Any other row opens the series page.
  calls.clear();
  data::SeriesListItem plain{.name = "Series 30002", .seriesId = 30002};
  blockingWait(SeriesCatalogueTraits::open(*c, plain, "201", runtime, alive));
  EXPECT_EQ(calls, std::vector<std::string>{"gate series:30002"});
  EXPECT_EQ(session->router().location(), "/series/30002");
  EXPECT_EQ(preferences().lastSeriesCategoryId, "201");
  EXPECT_EQ(preferences().lastSeriesStreamId, 30002);
}

}  // namespace
}  // namespace tarvio::vod
