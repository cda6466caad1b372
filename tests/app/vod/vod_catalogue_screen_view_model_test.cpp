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
#include "frame/session/auth_state.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "playback/global_playback_gate.h"
#include "support/router/router.h"
#include "support/time/clock.h"
#include "ui/focus/tv_layout_rules.h"
#include "vod/movie_catalogue_traits.h"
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
      [&calls](support::state::ProviderContainer&, std::string label, bool adult,
               std::optional<std::string> category, frame::GateCaller) -> QCoro::Task<bool> {
    // The resumed episode is gated as its series: adult flag and category name included.
    calls.push_back("gate " + label + (adult ? " adult " : " ") + category.value_or("-"));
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
  data::SeriesListItem row{.name = "Series 30001", .seriesId = 30001, .isAdult = true};
  row.resumeEpisodeId = 40002;
  row.categoryName = "XXX Late";
  playback::ControllerRuntime runtime;
  runtime.gate = &gate;
  const auto alive = [] { return true; };
  // No saved progress: the gate asks, then nothing stops and nothing opens.
  blockingWait(SeriesCatalogueTraits::open(*c, row, "__series_continue__", runtime, alive));
  EXPECT_EQ(calls, std::vector<std::string>{"gate series_episode:40002 adult XXX Late"});
  EXPECT_EQ(session->router().location(), "/movies");
  // Saved progress: the gate, the other players stopped, the episode handed over, the player.
  calls.clear();
  const data::SeriesEpisode episode = test::firstSeriesEpisode(40002, 2);
  blockingWait(c->read(frame::seriesRepositoryProvider)->saveEpisodeProgress(episode, 400, 1000));
  blockingWait(SeriesCatalogueTraits::open(*c, row, "__series_continue__", runtime, alive));
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "gate series_episode:40002 adult XXX Late");
  EXPECT_EQ(calls[1], "stop");
  EXPECT_EQ(calls[2].rfind("resume ", 0), 0u);
  EXPECT_EQ(session->router().location(), "/vod-player");
  // Any other row opens the series page.
  calls.clear();
  data::SeriesListItem plain{.name = "Series 30002", .seriesId = 30002};
  blockingWait(SeriesCatalogueTraits::open(*c, plain, "201", runtime, alive));
  EXPECT_EQ(calls, std::vector<std::string>{"gate series:30002 -"});
  EXPECT_EQ(session->router().location(), "/series/30002");
  EXPECT_EQ(preferences().lastSeriesCategoryId, "201");
  EXPECT_EQ(preferences().lastSeriesStreamId, 30002);
}

ui::KeyStroke press(int key, std::int64_t atMs = 0, Qt::KeyboardModifiers modifiers = {}) {
  return {key, modifiers, ui::KeyPhase::press, atMs, 0};
}
ui::KeyStroke repeat(int key, std::int64_t atMs) {
  return {key, Qt::NoModifier, ui::KeyPhase::repeat, atMs, 0};
}

// A category of twelve movies in five columns, the focus on 7, keys as the grid hands them on.
TEST_F(VodCatalogueScreenViewModelTest, GridKeysOnFiveColumnsAndTwelveMovies) {
  test::VodScreenSession::Options options;
  options.size.moviesPerCategory = 12;
  options.rememberedMovieCategory = "101";
  boot(std::move(options));
  makeMovies();
  drawFrames();
  ASSERT_TRUE(FrameFixture::waitFor([&] {
    return moviesState().selectedCategoryId == "101" && moviesState().filtered.size() == 12;
  }));
  auto* m = movies.get();
  // Rows first, then columns.
  const auto focusOn = [&](int index) {
    for (int guard = 0; guard < 20 && m->focusedIndex() != index; ++guard) {
      const int row = m->focusedIndex() / 5;
      const int key = row != index / 5 ? (row > index / 5 ? Qt::Key_Up : Qt::Key_Down)
                                       : (m->focusedIndex() > index ? Qt::Key_Left : Qt::Key_Right);
      ASSERT_TRUE(m->gridKey(press(key), 5));
    }
    ASSERT_EQ(m->focusedIndex(), index);
  };
  ASSERT_NO_FATAL_FAILURE(focusOn(7));
  EXPECT_TRUE(m->gridKey(press(Qt::Key_Down), 5));  // no 12: stays, handled
  EXPECT_EQ(m->focusedIndex(), 7);
  EXPECT_TRUE(m->gridKey(press(Qt::Key_Right), 5));
  EXPECT_EQ(m->focusedIndex(), 8);
  ASSERT_NO_FATAL_FAILURE(focusOn(7));
  EXPECT_TRUE(m->gridKey(press(Qt::Key_Up), 5));
  EXPECT_EQ(m->focusedIndex(), 2);
  EXPECT_FALSE(m->toggleFocusNode()->focusPending());
  EXPECT_TRUE(m->gridKey(press(Qt::Key_Up), 5));
  EXPECT_TRUE(m->toggleFocusNode()->focusPending());
  EXPECT_EQ(m->toggleFocusNode()->objectName(), QStringLiteral("moviesBrowseLayout"));
  EXPECT_EQ(m->focusedIndex(), 2);
  ASSERT_NO_FATAL_FAILURE(focusOn(5));
  EXPECT_TRUE(m->gridKey(press(Qt::Key_Left), 5));
  const auto& list = m->categoryList();
  const auto row =
      std::find_if(list.begin(), list.end(), [](const auto& x) { return x.id == "101"; });
  ASSERT_NE(row, list.end());
  EXPECT_TRUE(m->rail()->nodeFor(static_cast<int>(row - list.begin()))->focusPending());
  EXPECT_EQ(m->focusedIndex(), 5);
  // Only Enter, Select and Space open: numpad Enter is not the grid's.
  EXPECT_FALSE(m->gridKey(press(Qt::Key_Enter, 0, Qt::KeypadModifier), 5));
  EXPECT_EQ(session->router().location(), "/movies");
  EXPECT_TRUE(m->gridKey(press(Qt::Key_Space), 5));
  EXPECT_TRUE(FrameFixture::waitFor([&] {
    return session->router().location() ==
           "/movies/" + std::to_string(moviesState().filtered.at(5).streamId);
  }));
}

// The hold runs from the key-down the tracker saw: a repeat is 1 row before 800 ms, 3 before
// 2 s, then 5; 1 without fast scroll, and 1 when no key-down was seen.
TEST_F(VodCatalogueScreenViewModelTest, HeldDownStepsByTheTimeSinceItsKeyDown) {
  boot({.rememberedMovieCategory = "101"});
  support::ManualClock clock(0);
  auto e = environment();
  e.runtime.clock = &clock;
  movies = std::make_unique<MoviesScreenViewModel>(e);
  movies->start();
  drawFrames();
  ASSERT_TRUE(FrameFixture::waitFor([&] { return moviesState().filtered.size() == 300; }));
  auto& prefs = c->notifier(frame::appPreferencesProvider);
  struct Case {
    const char* name;
    bool fastScroll;
    std::int64_t heldMs;
    int rows;
  };
  for (const Case& step :
       {Case{"under 800 ms", true, 700, 1}, Case{"from 800 ms", true, 900, 3},
        Case{"from 2 s", true, 2100, 5}, Case{"no fast scroll", false, 2100, 1}}) {
    blockingWait(prefs.setFastScroll(step.fastScroll));
    movies->gridKey(press(Qt::Key_Up), 5);  // back to row 0 first
    while (movies->focusedIndex() >= 5) movies->gridKey(press(Qt::Key_Up), 5);
    clock.set(10000);
    // A press, then the repeat as X11 delivers it: a release and a press at once.
    ASSERT_TRUE(movies->gridKeyPressed(Qt::Key_Down, 0, false, 5));
    const int after = movies->focusedIndex();
    clock.set(10000 + step.heldMs);
    movies->gridKeyReleased(Qt::Key_Down, 0, true, 5);
    ASSERT_TRUE(movies->gridKeyPressed(Qt::Key_Down, 0, true, 5));
    EXPECT_EQ(movies->focusedIndex() - after, step.rows * 5) << step.name;
    movies->gridKeyReleased(Qt::Key_Down, 0, false, 5);
    clock.set(20000);
    FrameFixture::spin(100);  // the held-back release is given out
  }
  // A repeat whose key-down the grid never saw moves one row.
  blockingWait(prefs.setFastScroll(true));
  const int before = movies->focusedIndex();
  EXPECT_TRUE(movies->gridKey(repeat(Qt::Key_Down, 50000), 5));
  EXPECT_EQ(movies->focusedIndex() - before, 5);
}

TEST(VodCatalogueScreenGeometry, ColumnsFollowTheWidthAndTwoRowsFillTheHeight) {
  struct Case {
    double width;
    int columns;
  };
  for (const Case& c :
       {Case{849, 4}, Case{850, 5}, Case{1099, 5}, Case{1100, 6}, Case{1399, 6}, Case{1400, 7}}) {
    EXPECT_EQ(VodCatalogueScreenViewModel::columnsFor(c.width), c.columns) << c.width;
  }
  EXPECT_NEAR(VodCatalogueScreenViewModel::aspectRatioFor(5, 1000, 600), 190.4 / 285, 1e-9);
  EXPECT_DOUBLE_EQ(VodCatalogueScreenViewModel::aspectRatioFor(5, 1000, 0), 0.58);
  // The grid the screen drives cuts the same cells: 12 of padding, 6 between.
  TvVodFocusGridState grid;
  grid.setTvLayout(false);
  grid.setColumns(5);
  grid.setChildAspectRatio(VodCatalogueScreenViewModel::aspectRatioFor(5, 1000, 600));
  grid.setBoxWidth(1000);
  EXPECT_NEAR(grid.cellWidth(), 190.4, 1e-9);
  EXPECT_NEAR(grid.cellHeight(), 285, 1e-9);
  EXPECT_TRUE(ui::isImmersiveBrowsePath(QStringLiteral("/movies")));
}

TEST(VodCatalogueScreenRows, SubtitlesAndProgressOfTheListRows) {
  data::VodStream movie{.name = "Heat (2019) restored 2021", .streamId = 7};
  movie.categoryName = "Action";
  EXPECT_EQ(MovieCatalogueTraits::subtitle(movie), QStringLiteral("2019 · Action"));
  movie.name = "Best of 1999 and 2005";
  movie.categoryName.reset();
  EXPECT_EQ(MovieCatalogueTraits::subtitle(movie), QStringLiteral("2005"));
  movie.name = "No year";
  EXPECT_EQ(MovieCatalogueTraits::subtitle(movie), QString());
  const VodBrowseTile tile = MovieCatalogueTraits::tile(movie, false);
  EXPECT_EQ(tile.itemId, 7);
  EXPECT_LT(tile.progress, 0);

  data::SeriesListItem series{.name = "Dark", .seriesId = 9, .genre = "Drama"};
  series.releaseDate = "2017-12-01";
  EXPECT_EQ(SeriesCatalogueTraits::subtitle(series), QStringLiteral("2017 · Drama"));
  series.resumeEpisodeLabel = "S01E02";
  series.resumeProgressPct = 40;
  EXPECT_EQ(SeriesCatalogueTraits::subtitle(series), QStringLiteral("2017 · Drama · S01E02"));
  // The row's bar only in the continue category; the poster keeps the item's own.
  EXPECT_DOUBLE_EQ(SeriesCatalogueTraits::tile(series, true).progress, 0.4);
  EXPECT_LT(SeriesCatalogueTraits::tile(series, false).progress, 0);
  EXPECT_DOUBLE_EQ(SeriesCatalogueTraits::tile(series, false).posterProgress, 0.4);
}

// "Listă" on the series screen is the account's one setting: its row says "list" and the next
// movies screen opens as a list; choosing the current layout saves nothing.
TEST_F(VodCatalogueScreenViewModelTest, TheLayoutChosenOnTheSeriesScreenIsTheMoviesScreens) {
  boot();
  series = std::make_unique<SeriesScreenViewModel>(environment());
  series->start();
  drawFrames();
  const auto account = frame::accountIdOf(c->read(frame::authProvider));
  ASSERT_TRUE(account);
  const auto dao = c->read(frame::tvSettingsDaoProvider);
  const auto stored = [&] { return blockingWait(dao->getSettings(*account)); };
  int published = 0;
  auto counted =
      c->listen(frame::tvSettingsProvider, [&published](const auto&, const auto&) { ++published; });
  series->setBrowseLayout(VodCatalogueScreenViewModel::Layout::PosterGrid);
  FrameFixture::spin(200);
  EXPECT_EQ(published, 0);
  EXPECT_EQ(stored().vodCategoryBrowseLayout, data::VodCategoryBrowseLayout::grid);
  series->setBrowseLayout(VodCatalogueScreenViewModel::Layout::TitleList);
  EXPECT_EQ(series->focusedIndex(), 0);
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] { return stored().vodCategoryBrowseLayout == data::VodCategoryBrowseLayout::list; }));
  series.reset();
  makeMovies();
  EXPECT_EQ(movies->layout(), VodCatalogueScreenViewModel::Layout::TitleList);
}

// The list listener: a new category starts at 0, its load's end goes to the remembered movie,
// a search's end too, and one that empties the list puts the focus on 0.
TEST_F(VodCatalogueScreenViewModelTest, TheFocusedIndexFollowsTheList) {
  boot({.rememberedMovieCategory = "101"});
  makeMovies();
  drawFrames();
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] { return moviesState().selectedCategoryId == "101" && !moviesState().isLoading; }));
  const auto& categories = movies->categoryList();
  const auto find = [&](const std::string& id) {
    return *std::find_if(categories.begin(), categories.end(),
                         [&](const auto& x) { return x.id == id; });
  };
  while (movies->focusedIndex() < 40) movies->gridKey(press(Qt::Key_Down), 5);
  // Another category: 0 at once, and the end of its load goes to its remembered movie.
  std::vector<int> seen;
  QObject::connect(movies.get(), &VodCatalogueScreenViewModel::focusedIndexChanged,
                   [&] { seen.push_back(movies->focusedIndex()); });
  blockingWait(c->notifier(frame::appPreferencesProvider).setLastVodMovieBrowse("102", 20310));
  ASSERT_TRUE(blockingWait(movies->selectCategory(find("102"), false)));
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !moviesState().isLoading; }));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 0);
  ASSERT_TRUE(FrameFixture::waitFor([&] { return movies->focusedIndex() == 9; }));
  EXPECT_EQ(moviesState().filtered.at(9).streamId, 20310);
  // A search ends as a load does: past the shorter list's end the focus goes to the remembered
  // movie when the result holds it.
  while (movies->focusedIndex() < 200) movies->gridKey(press(Qt::Key_Down), 5);
  blockingWait(c->notifier(frame::appPreferencesProvider).setLastVodMovieBrowse("102", 20315));
  blockingWait(c->notifier(frame::vodMoviesProvider).search("Movie 2031"));
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !moviesState().isLoading; }));
  ASSERT_EQ(moviesState().filtered.size(), 10u);
  EXPECT_EQ(movies->focusedIndex(), 5);
  blockingWait(c->notifier(frame::vodMoviesProvider).search("no such title"));
  ASSERT_TRUE(FrameFixture::waitFor([&] { return !moviesState().isLoading; }));
  EXPECT_TRUE(moviesState().filtered.empty());
  EXPECT_EQ(movies->focusedIndex(), 0);
  EXPECT_EQ(movies->contentPanelView(), VodCatalogueScreenViewModel::ContentPanel::NoResults);
}

TEST_F(VodCatalogueScreenViewModelTest, OpeningInAVirtualCategoryRecordsIt) {
  boot({.rememberedMovieCategory = "101"});
  makeMovies();
  drawFrames();
  ASSERT_TRUE(FrameFixture::waitFor([&] { return moviesState().selectedCategoryId == "101"; }));
  const auto& list = movies->categoryList();
  const auto all =
      std::find_if(list.begin(), list.end(), [](const auto& x) { return x.id == "__vod_all__"; });
  ASSERT_NE(all, list.end());
  ASSERT_TRUE(blockingWait(movies->selectCategory(*all, false)));
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] { return !moviesState().isLoading && moviesState().filtered.size() > 2; }));
  EXPECT_EQ(movies->loadingBarHeight(), 0);
  const std::int64_t id = moviesState().filtered.at(2).streamId;
  movies->openIndex(2);
  ASSERT_TRUE(FrameFixture::waitFor(
      [&] { return session->router().location() == "/movies/" + std::to_string(id); }));
  EXPECT_EQ(preferences().lastVodMovieCategoryId, "__vod_all__");
  EXPECT_EQ(preferences().lastVodMovieStreamId, id);
}

}  // namespace
}  // namespace tarvio::vod
