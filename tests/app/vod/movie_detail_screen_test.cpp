/*
 * Tests the movie page from its small calculations up to its keyboard handling. Plain tests cover
 * the texts, the focus moves and the record built from details; the fixture then runs the view
 * model against a test panel, and a derived fixture loads the real QML page. In those, boot()
 * comes first, then saved progress or panel faults, then the route, and last the view model or
 * scene, which finds its movie through the router. Playing is checked by its two effects: the
 * stored playback session and the push of the player's route.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include "app/frame/frame_test_fixture.h"
#include "data/records/vod_detail_info.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/device/url_launcher_provider.h"
#include "frame/parental/request_adult_access.h"
#include "support/coro/blocking_wait.h"
#include "support/coro/wakeup.h"
#include "support/quick/qml_test_util.h"
#include "ui/focus/tv_shell_back_registration.h"
#include "vod/movie_detail_screen_view_model.h"
#include "vod/tv_movie_detail_keys.h"
#include "vod/vod_stream_from_movie_info.h"
#include "vod_screen_session.h"

namespace tarvio::vod {
namespace {

using frame::test::FrameFixture;
using support::blockingWait;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using tarvio::test::waitUntil;
using Keys = TvMovieDetailKeys;
using namespace std::chrono_literals;

TEST(MovieDetailTexts, ResumeTimesYearsAndColumnHeights) {
  struct Secs {
    std::int64_t seconds;
    const char* text;
  };
  // Minutes are not carried into hours: 307 is 5 * 60 + 7, so 05:07, while 5400 gives 90:00 and
  // 6001 gives 100:01.
  for (const auto& c : std::vector<Secs>{
           {307, "05:07"}, {5400, "90:00"}, {0, "00:00"}, {59, "00:59"}, {6001, "100:01"}}) {
    EXPECT_EQ(MovieDetailScreenViewModel::formatSecs(c.seconds), QString::fromLatin1(c.text));
  }
  struct Year {
    const char* releaseDate;
    const char* year;
  };
  // The year is the first four characters of the date, and a shorter text is taken as it is.
  for (const auto& c : std::vector<Year>{{"2019-05-01", "2019"}, {"19", "19"}, {"", ""}}) {
    data::VodDetailInfo info;
    info.releaseDate = c.releaseDate;
    EXPECT_EQ(info.yearLabel(), c.year) << c.releaseDate;
  }
  struct Height {
    bool trailer;
    bool resume;
    double height;
  };
  // The column is 359.6 high with the play button alone, and each of the two optional buttons adds
  // 51.68, so both give 462.96.
  for (const auto& c : std::vector<Height>{{false, false, 359.6},
                                           {true, false, 411.28},
                                           {false, true, 411.28},
                                           {true, true, 462.96}}) {
    EXPECT_NEAR(Keys::rightColumnMinHeight({c.trailer, c.resume}), c.height, 1e-9);
  }
}

TEST(MovieDetailKeys, TheStackMovesAndScrollsAtItsEnds) {
  using B = Keys::Button;
  using M = Keys::Move;
  struct Case {
    B from;
    bool down;
    Keys::Stack stack;
    M move;
  };
  // The stack lists which optional buttons show: trailer, resume, then offline, which is false
  // where left out. An arrow goes to the nearest button that shows and skips absent ones, so Down
  // from play reaches resume when there is no trailer. Past either end the page scrolls instead.
  const std::vector<Case> cases{
      {B::play, true, {true, true}, M::focusTrailer},
      {B::play, true, {false, true}, M::focusResume},
      {B::play, true, {false, false}, M::scrollDown},
      {B::play, false, {true, true}, M::scrollToTop},
      {B::trailer, true, {true, true}, M::focusResume},
      {B::trailer, true, {true, false}, M::scrollDown},
      {B::trailer, false, {true, false}, M::focusPlay},
      {B::resume, true, {true, true}, M::scrollDown},
      {B::resume, false, {true, true}, M::focusTrailer},
      {B::resume, false, {false, true}, M::focusPlay},
      // The save-offline control is the last stop while it shows one.
      {B::resume, true, {true, true, true}, M::focusOffline},
      {B::trailer, true, {true, false, true}, M::focusOffline},
      {B::play, true, {false, false, true}, M::focusOffline},
      {B::offline, true, {true, true, true}, M::scrollDown},
      {B::offline, false, {true, true, true}, M::focusResume},
      {B::offline, false, {true, false, true}, M::focusTrailer},
      {B::offline, false, {false, false, true}, M::focusPlay},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(Keys::arrow(c.from, c.down, c.stack), c.move) << "case " << i;
  }
  // Down eases 38 % of the screen further and stops at the end; into view sits at 18 %.
  EXPECT_DOUBLE_EQ(Keys::scrollDownTarget(0, 1000, 900), 380);
  // 700 + 380 would be 1080, so the target is held at the extent of 900. With an extent of 0
  // nothing can scroll and the target stays 0.
  EXPECT_DOUBLE_EQ(Keys::scrollDownTarget(700, 1000, 900), 900);
  EXPECT_DOUBLE_EQ(Keys::scrollDownTarget(0, 1000, 0), 0);
  // 500 less 18 % of 1000 is 320. From 50 the result would be -130 and is held at 0.
  EXPECT_DOUBLE_EQ(Keys::scrollIntoViewTarget(500, 1000, 900), 320);
  EXPECT_DOUBLE_EQ(Keys::scrollIntoViewTarget(50, 1000, 900), 0);
}

// The details carry two different names on purpose, to show which one is used: the one in
// movieData wins over the one in info.
TEST(MovieDetailStream, TheRouteMovieWinsElseOneIsMadeFromTheDetails) {
  data::VodInfoResponse info;
  info.info.name = "From info";
  info.info.movieImage = "http://127.0.0.1/p.png";
  info.info.rating = "6.1";
  info.info.tmdbId = "77";
  info.info.youtubeTrailer = "dQw4w9WgXcQ";
  info.movieData = {
      .streamId = 42, .name = "Data name", .containerExtension = "mp4", .categoryId = "9"};
  const auto made = vodStreamFromMovieInfo(info, std::nullopt);
  // The details have no stream type or list number, so the made record gets a fixed type and 0.
  EXPECT_EQ(made.streamType, "movie");
  EXPECT_EQ(made.num, 0);
  EXPECT_EQ(made.name, "Data name");
  EXPECT_EQ(made.streamId, 42);
  EXPECT_EQ(made.streamIcon, "http://127.0.0.1/p.png");
  EXPECT_EQ(made.rating, "6.1");
  EXPECT_EQ(made.tmdb, "77");
  EXPECT_EQ(made.trailer, "dQw4w9WgXcQ");
  EXPECT_EQ(made.categoryId, "9");
  EXPECT_EQ(made.containerExtension, "mp4");
  EXPECT_FALSE(made.isAdult);
  EXPECT_TRUE(made.categoryIds.empty());
  // With a route movie given, the details change nothing in the result: the record comes back
  // equal, even though its id differs from theirs.
  data::VodStream given{.name = "Given", .streamId = 7};
  EXPECT_EQ(vodStreamFromMovieInfo(info, given), given);
}

// A launcher that opens nothing and says so: no address ever leaves the machine.
class RefusingLauncher : public playback::UrlLauncher {
 public:
  bool canOpen(const std::string&) const override { return true; }
  bool open(const std::string& url) override {
    // Recorded before refusing, so a test can check the exact address that would have been opened.
    opened.push_back(url);
    return false;
  }
  std::vector<std::string> opened;
};

// Two categories of six movies: 20001..20006 in "101", 20007..20012 in "102".
constexpr std::int64_t kMovie = 20002;

// Holds one session per test and the helpers to steer it. A test calls boot() once, may save
// progress or set faults, opens a movie on the router and then builds the page's view model with
// page(). The view model is given the container alone, so the route must be pushed before it is
// built.
class MovieDetailScreenTest : public ::testing::Test {
 protected:
  // Starts the session with the test's own overrides plus the refusing launcher and the local
  // metadata. prepare gets the panel through the session's options, for answers that have to be in
  // place from the start.
  void boot(std::vector<support::state::ProviderOverride> overrides = {},
            std::function<void(test_panel::TestPanel&)> prepare = {}) {
    test::VodScreenSession::Options options;
    options.size = {
        .vodCategories = 2, .moviesPerCategory = 6, .seriesCategories = 1, .seriesPerCategory = 1};
    options.preparePanel = std::move(prepare);
    overrides.push_back(frame::urlLauncherProvider.overrideWithValue(launcher));
    overrides.push_back(test::VodScreenSession::localMetadata());
    options.overrides = std::move(overrides);
    session = std::make_unique<test::VodScreenSession>(std::move(options));
    ASSERT_TRUE(session->ready());
    // Borrowed from the session, so it is valid until TearDown resets the session.
    c = &session->container();
  }
  // The order matters: the scene's page works with the session's services, so pictures and scene
  // go before the session. Tests of the view model alone have no scene, hence the check.
  void TearDown() override {
    if (scene) scene->releasePictures();
    scene.reset();
    session.reset();
  }
  // A sparse record, as a route might carry it: id, name and category, but no year, duration,
  // poster or container extension. Whatever else a page shows beyond these must come from the
  // panel's details.
  data::VodStream listed(std::int64_t id) {
    data::VodStream movie;
    movie.streamId = id;
    movie.name = "Movie " + std::to_string(id);
    movie.categoryId = id <= 20006 ? "101" : "102";
    movie.categoryName = id <= 20006 ? "Movies 1" : "Movies 2";
    return movie;
  }
  // Without the stream the page knows only the id in the address, which is the case of a link
  // opened directly.
  void openMovie(std::int64_t id, bool withStream = true) {
    const std::string location = "/movies/" + std::to_string(id);
    if (withStream) {
      session->router().push(location, listed(id));
    } else {
      session->router().push(location);
    }
  }
  // For tests in which loading ends by itself. Where a request hangs or a shorter time-out is
  // needed, the view model is built by hand.
  std::unique_ptr<MovieDetailScreenViewModel> page() {
    auto vm = std::make_unique<MovieDetailScreenViewModel>(c);
    EXPECT_TRUE(waitUntil([&] { return !vm->loading(); }, 8000));
    return vm;
  }
  // Puts the movie browser on a category and waits until its list is there, because play() takes
  // its playlist from what the browser shows.
  void showBrowserOn(const std::string& categoryId) {
    for (const auto& category : c->notifier(frame::vodCategoriesProvider).state().categories) {
      if (category.categoryId == categoryId) {
        blockingWait(c->notifier(frame::vodMoviesProvider).selectCategory(category));
      }
    }
    ASSERT_TRUE(waitUntil(
        [&] {
          const auto& state = c->read(frame::vodMoviesProvider);
          return !state.isLoading && !state.filtered.empty();
        },
        8000));
  }
  // Position and duration are in seconds, the unit the resume label and the playback session are
  // checked in.
  void saveProgress(std::int64_t id, std::int64_t position, std::int64_t duration) {
    blockingWait(
        c->read(frame::vodRepositoryProvider)->saveWatchProgress(listed(id), position, duration));
  }

  // Shared with the provider override, so the test sees the addresses the page sent to it.
  std::shared_ptr<RefusingLauncher> launcher = std::make_shared<RefusingLauncher>();
  std::unique_ptr<test::VodScreenSession> session;
  support::state::ProviderContainer* c = nullptr;
  std::unique_ptr<QmlScene> scene;
};

TEST_F(MovieDetailScreenTest, ShowsThePanelsDetailsTheResumeAndTheSimilarMovies) {
  boot();
  saveProgress(kMovie, 307, 5400);
  openMovie(kMovie);
  auto vm = page();
  EXPECT_FALSE(vm->failed());
  EXPECT_TRUE(vm->notice().isEmpty());
  EXPECT_EQ(vm->movieId(), kMovie);
  EXPECT_EQ(vm->title(), QStringLiteral("Movie 20002"));
  // The route record has no year or duration, so these values show that the panel's details
  // arrived.
  EXPECT_EQ(vm->year(), QStringLiteral("2021"));
  EXPECT_EQ(vm->duration(), QStringLiteral("01:30:00"));
  EXPECT_EQ(vm->metaLine(), QStringLiteral("2021 · Action · 01:30:00 · ★ 7.5"));
  // No trailer text, but a name: the search for the name.
  EXPECT_EQ(vm->trailerUrl(),
            QStringLiteral("https://www.youtube.com/results?search_query=Movie%2020002%20trailer"));
  // The trailer goes only to the launcher, as the address built here; this one opens nothing.
  vm->openTrailer(true, nullptr);
  // The launch is not immediate, so the test waits for the first recorded address before comparing
  // the whole list; a second one would fail the comparison.
  ASSERT_TRUE(waitUntil([&] { return !launcher->opened.empty(); }, 4000));
  EXPECT_EQ(launcher->opened, std::vector<std::string>{vm->trailerUrl().toStdString()});
  ASSERT_TRUE(waitUntil([&] { return vm->hasResume() && vm->hasSimilar(); }, 8000));
  EXPECT_EQ(vm->resumeLabel(), QStringLiteral("Continuă (05:07)"));
  // Trailer and resume both show, which gives the tallest column of the table above.
  EXPECT_NEAR(vm->rightColumnMinHeight(), 462.96, 1e-9);
  // The rest of the movie's category, itself left out.
  ASSERT_EQ(vm->similarRows().size(), 5U);
  for (const auto& row : vm->similarRows()) EXPECT_NE(row.movieId, kMovie);
  vm->openSimilar(0);
  const auto first = static_cast<std::int64_t>(vm->similarRows()[0].movieId);
  EXPECT_EQ(session->router().location(), "/movies/" + std::to_string(first));
  // The pointer form of any_cast yields null for another type, so a wrong extra fails the next
  // assertion instead of throwing.
  const auto* extra = std::any_cast<data::VodStream>(&session->router().top().extra);
  ASSERT_TRUE(extra);
  EXPECT_EQ(extra->streamId, first);
  // Back pops the page.
  EXPECT_TRUE(vm->back());
  EXPECT_EQ(session->router().location(), "/movies/20002");
}

// Runs three kinds of failure, each with and without a movie on the route. With one, the page
// stays usable and puts the error in notice(); without one, nothing can be shown, so failed() is
// set and the error goes to message().
TEST_F(MovieDetailScreenTest, AFailedLoadShowsTheRouteMovieWithTheErrorOrTheErrorAlone) {
  struct Case {
    const char* name;
    test_panel::PanelFault fault;
  };
  const std::vector<Case> cases{
      {"status", test_panel::PanelFault::withStatus(500)},
      {"malformed", test_panel::PanelFault::malformedJson()},
      {"hanging", test_panel::PanelFault::hanging()},
  };
  boot();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (const bool withStream : {true, false}) {
      SCOPED_TRACE(withStream);
      session->fixture().panel.clearFaults();
      session->fixture().panel.setFault("/player_api.php", k.fault, "get_vod_info");
      // Ids from the second category, one per form, but reused by each of the three faults.
      const std::int64_t id = withStream ? 20009 : 20010;
      // Drops what an earlier round left for this id, so that the new fault is really met and not
      // hidden by a kept result.
      c->invalidate(frame::vodInfoProvider(id));
      openMovie(id, withStream);
      // page() cannot be used here: it waits for loading to end, and a hanging request ends only
      // once it is released below.
      auto vm = std::make_unique<MovieDetailScreenViewModel>(c);
      if (k.fault.hang) {
        ASSERT_TRUE(waitUntil(
            [&] { return !session->fixture().panel.requests("/player_api.php").empty(); }, 8000));
        session->fixture().panel.releaseHangs();
      }
      ASSERT_TRUE(waitUntil([&] { return !vm->loading(); }, 20000));
      if (withStream) {
        EXPECT_FALSE(vm->failed());
        EXPECT_FALSE(vm->notice().isEmpty());
        EXPECT_EQ(vm->title(), QStringLiteral("Movie 20009"));
        // The route movie's name is enough for a trailer search, so the button stays although the
        // details failed. Without a name there is nothing to search for.
        EXPECT_TRUE(vm->hasTrailer());
      } else {
        EXPECT_TRUE(vm->failed());
        EXPECT_FALSE(vm->message().isEmpty());
        EXPECT_FALSE(vm->hasTrailer());
      }
      // The page goes before its route does, leaving the router as it was for the next round.
      vm.reset();
      session->router().pop();
    }
  }
  session->fixture().panel.clearFaults();
}

// Unlike the hanging case above, the request is not released while the page waits, so only the
// page's own time limit can end the loading.
TEST_F(MovieDetailScreenTest, DetailsThatNeverComeEndInThePagesOwnTimeOutAndThePageStaysUsable) {
  boot();
  session->fixture().panel.setFault("/player_api.php", test_panel::PanelFault::hanging(),
                                    "get_vod_info");
  for (const bool withStream : {true, false}) {
    SCOPED_TRACE(withStream);
    const std::int64_t id = withStream ? 20003 : 20004;
    openMovie(id, withStream);
    // 600 ms stands in for the default limit to keep the test quick, and the wait of 8 s leaves
    // ample room around it.
    auto vm = std::make_unique<MovieDetailScreenViewModel>(c, nullptr, 600ms);
    ASSERT_TRUE(waitUntil([&] { return !vm->loading(); }, 8000));
    const QString expired = QStringLiteral("Conexiunea a expirat. Încercați din nou. (NET-003)");
    if (withStream) {
      EXPECT_FALSE(vm->failed());
      EXPECT_EQ(vm->notice(), expired);
      EXPECT_EQ(vm->title(), QString::fromStdString(listed(id).name));
      // Its play still starts the player.
      vm->play();
      // Reaching the player shows that play() does not need the details. The pop returns to the
      // movie page, so that back() below leaves that page and not the player.
      ASSERT_TRUE(waitUntil([&] { return session->router().location() == "/vod-player"; }, 8000));
      session->router().pop();
    } else {
      EXPECT_TRUE(vm->failed());
      EXPECT_EQ(vm->message(), expired);
    }
    EXPECT_TRUE(vm->back());
  }
  session->fixture().panel.clearFaults();
  // Lets go of the requests still held by the panel before the session is torn down.
  session->fixture().panel.releaseHangs();
}

TEST_F(MovieDetailScreenTest, PlayStoresTheSessionWithAListThatNamesTheMovie) {
  boot();
  // Movie 20002 is the second of its category, so index 1 in a list of six when the browser is
  // there. On category 102 the list shrinks to the movie itself at index 0, while the title still
  // follows the browser: Movies 2.
  struct Case {
    const char* browserCategory;
    std::int64_t movie;
    std::size_t listSize;
    int index;
    const char* title;
  };
  // The browser on the movie's category: its list; on another one: the movie alone.
  const std::vector<Case> cases{{"101", kMovie, 6, 1, "Movies 1"},
                                {"102", kMovie, 1, 0, "Movies 2"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.browserCategory);
    showBrowserOn(k.browserCategory);
    // Cleared each round, so the session read after play() cannot be the one stored by the round
    // before.
    c->notifier(frame::vodPlaybackSessionProvider).set(std::nullopt);
    openMovie(k.movie);
    auto vm = page();
    vm->play();
    ASSERT_TRUE(waitUntil([&] { return session->router().location() == "/vod-player"; }, 8000));
    const auto stored = c->read(frame::vodPlaybackSessionProvider);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->stream.streamId, k.movie);
    EXPECT_EQ(stored->startPositionSecs, 0);
    // The details' 01:30:00 in seconds: 90 * 60 = 5400.
    EXPECT_EQ(stored->durationSecs, std::optional<std::int64_t>(5400));
    ASSERT_EQ(stored->browsePlaylist.size(), k.listSize);
    // The index has to point at the movie being played; a right list with a wrong index would
    // start the next and previous steps from another title.
    EXPECT_EQ(
        stored->browsePlaylist[static_cast<std::size_t>(stored->browsePlaylistIndex)].streamId,
        k.movie);
    EXPECT_EQ(stored->browsePlaylistIndex, k.index);
    EXPECT_EQ(stored->browseListTitle, std::optional<std::string>(k.title));
    // Two routes were pushed in this round, the movie and then the player, so two are popped.
    session->router().pop();
    session->router().pop();
  }
}

// With the details failing, the page falls back to the route movie, and the saved progress becomes
// the one source of a duration. Progress is saved before the page opens so that it is found on
// loading.
TEST_F(MovieDetailScreenTest, ADetailLessMovieHandsNoDurationAndResumeStartsAtThePosition) {
  boot();
  session->fixture().panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500),
                                    "get_vod_info");
  saveProgress(20003, 307, 5400);
  openMovie(20003);
  auto vm = page();
  ASSERT_FALSE(vm->notice().isEmpty());
  // The saved entry can arrive after loading has ended, and resume() needs it.
  ASSERT_TRUE(waitUntil([&] { return vm->hasResume(); }, 8000));
  struct Case {
    bool resume;
    std::int64_t start;
    std::optional<std::int64_t> duration;
  };
  // From the start with the list's duration of 0: none; the resume with the saved entry's.
  for (const auto& k : std::vector<Case>{{false, 0, std::nullopt}, {true, 307, 5400}}) {
    SCOPED_TRACE(k.resume);
    c->notifier(frame::vodPlaybackSessionProvider).set(std::nullopt);
    if (k.resume) {
      vm->resume();
    } else {
      vm->play();
    }
    ASSERT_TRUE(waitUntil([&] { return session->router().location() == "/vod-player"; }, 8000));
    const auto stored = c->read(frame::vodPlaybackSessionProvider);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->startPositionSecs, k.start);
    EXPECT_EQ(stored->durationSecs, k.duration);
    // Back to the same movie page, whose view model is used again for the second case.
    session->router().pop();
  }
  session->fixture().panel.clearFaults();
}

// Covers what happens between asking for access and starting the player. The replaced gate holds
// its answer until the test releases it, which gives the test a moment to refuse or to destroy the
// page.
TEST_F(MovieDetailScreenTest, ARefusedGateOrAClosedPageStoresAndPushesNothing) {
  int asked = 0;
  bool answer = false;
  auto release = std::make_shared<support::Wakeup>();
  // asked and answer are captured by reference and so must outlive the session's use of the gate
  // within this test; the wake-up is shared, since the suspended coroutine needs it too.
  frame::AdultAccessGate gate = [&asked, &answer, release](support::state::ProviderContainer&,
                                                           std::string label, bool,
                                                           std::optional<std::string>,
                                                           frame::GateCaller) -> QCoro::Task<bool> {
    EXPECT_EQ(label, "vod_play:20002");
    ++asked;
    co_await *release;
    // Made ready again, so that the second question waits for its own notify() and does not run
    // straight through.
    release->reset();
    co_return answer;
  };
  boot({frame::adultAccessGateProvider.overrideWithValue(gate)});
  // Refused.
  openMovie(kMovie);
  auto vm = page();
  vm->play();
  ASSERT_TRUE(waitUntil([&] { return asked == 1; }, 8000));
  release->notify();
  // There is no event to wait for when nothing should happen, so the loop runs for a while to give
  // a wrong store or push the time to show itself.
  FrameFixture::spin(100);
  EXPECT_FALSE(c->read(frame::vodPlaybackSessionProvider));
  EXPECT_EQ(session->router().location(), "/movies/20002");
  // Let through, but the page has gone meanwhile.
  answer = true;
  vm->play();
  ASSERT_TRUE(waitUntil([&] { return asked == 2; }, 8000));
  // Destroyed while the gate is still suspended. The answer that follows is yes, so the absence of
  // a session shows that the page's end stops the play, not a refusal.
  vm.reset();
  release->notify();
  FrameFixture::spin(100);
  EXPECT_FALSE(c->read(frame::vodPlaybackSessionProvider));
  EXPECT_EQ(session->router().location(), "/movies/20002");
}

// Both names in the answer are empty and the route carries no movie, which closes off each source
// the trailer search could take a name from.
TEST_F(MovieDetailScreenTest, AMovieWithNeitherTrailerNorNameHasNoTrailerButton) {
  boot({}, [](test_panel::TestPanel& panel) {
    panel.setFault("/player_api.php",
                   {.body = R"({"info":{"name":""},"movie_data":{"stream_id":20004,"name":""}})",
                    .contentType = "application/json"},
                   "get_vod_info");
  });
  session->router().push("/movies/20004");
  auto vm = page();
  EXPECT_FALSE(vm->failed());
  EXPECT_FALSE(vm->hasTrailer());
  // The height with the play button alone, matching the hidden trailer.
  EXPECT_NEAR(vm->rightColumnMinHeight(), 359.6, 1e-9);
  // Called directly, past the hidden button: the view model itself must have nothing to open.
  vm->openTrailer(true, nullptr);
  EXPECT_TRUE(launcher->opened.empty());
  // An id that is not a number opens the page of movie 0.
  session->router().push("/movies/abc");
  auto other = page();
  EXPECT_EQ(other->movieId(), 0);
  session->fixture().panel.clearFaults();
}

// Adds the real QML page and key presses. The page creates its own view model here, so page() is
// not needed; show() fetches that object and tests wait on it before pressing keys.
class MovieDetailScreenKeysTest : public MovieDetailScreenTest {
 protected:
  // Loads the page in a window of the given size, gives it focus and picks up its view model. Its
  // assertions leave only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
  // well.
  void show(int width, int height) {
    scene = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Vod\nFocusScope { id: root; focus: "
        "true\n  property ServiceScope services\n"
        // The shell's place: the Backs the page leaves to it.
        "  property int shellBacks: 0\n"
        "  Keys.onEscapePressed: root.shellBacks++\n"
        "  MovieDetailScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
        "                      services: root.services } }",
        width, height, session->services());
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    scene->root()->forceActiveFocus();
    vm = scene->root()
             ->findChild<QQuickItem*>("screen")
             ->property("screenState")
             .value<MovieDetailScreenViewModel*>();
    ASSERT_TRUE(vm);
  }
  // The short spin lets the page handle the key before the next one is sent.
  void key(int k) {
    pressKey(scene->window(), k);
    FrameFixture::spin(30);
  }
  ::testing::AssertionResult focusOn(const char* name) {
    // Focus may move a few frames after the key, so it is polled for up to 4 s. On failure the
    // message names the item that has the focus instead.
    if (waitUntil([&] { return activeFocusName(scene->window()) == name; }, 4000)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "focus on " << activeFocusName(scene->window()).toStdString();
  }
  // Belongs to the QML page and is gone with the scene; the test must not delete it or use it
  // afterwards.
  MovieDetailScreenViewModel* vm = nullptr;
};

TEST_F(MovieDetailScreenKeysTest, TheWideStackMovesScrollsPlaysAndGoesBack) {
  boot();
  saveProgress(kMovie, 307, 5400);
  // The browse page below holds the shell's slot with a handler that takes every key.
  int pageBelowAnswers = 0;
  // The count is at least 1 after the increment, so the handler reports each call as taken and
  // leaves a trace that it was asked.
  const auto takes = [&pageBelowAnswers] { return ++pageBelowAnswers > 0; };
  ui::TvShellBackRegistration below(
      std::make_shared<const ui::TvShellBackHandler>(ui::TvShellBackHandler{takes, takes}));
  // Stands in for the frame the page below would have drawn; the next line makes sure it holds the
  // slot before the movie page opens, or its replacement would prove nothing.
  below.afterFrame();
  ASSERT_EQ(ui::TvShellBackRegistration::activeOwner(), below.token());
  openMovie(kMovie);
  // Only 360 high, so that the wide page does not fit and has something to scroll.
  ASSERT_NO_FATAL_FAILURE(show(1280, 360));
  ASSERT_TRUE(waitUntil([&] { return !vm->loading() && vm->hasResume(); }, 8000));
  ASSERT_TRUE(focusOn("movie_play")) << activeFocusName(scene->window()).toStdString();
  auto* sketch = scene->root()->findChild<QQuickItem*>("movieDetailSketch");
  ASSERT_TRUE(sketch);
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn("movie_trailer"));
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn("movie_continue"));
  // At the stack's end Down scrolls the page (from the top, where the viewer dragged it); Up
  // goes back through the stack and then to the top.
  ASSERT_GT(sketch->property("maxExtent").toDouble(), 100);
  // Moving focus may already have scrolled the page, so it is put back to the top to make the next
  // step measurable.
  sketch->setProperty("contentY", 0);
  key(Qt::Key_Down);
  // 38 % of a height of 360 is about 137, which a bound of 100 tells from no scroll or a small
  // nudge.
  EXPECT_TRUE(waitUntil([&] { return sketch->property("contentY").toDouble() > 100; }, 4000));
  // The last button keeps the focus while the page scrolls under it.
  EXPECT_EQ(activeFocusName(scene->window()), QStringLiteral("movie_continue"));
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("movie_trailer"));
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("movie_play"));
  key(Qt::Key_Up);
  EXPECT_TRUE(waitUntil([&] { return sketch->property("contentY").toDouble() < 0.5; }, 4000));
  // OK on "Redă": the session, then the player's route.
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return session->router().location() == "/vod-player"; }, 8000));
  ASSERT_TRUE(c->read(frame::vodPlaybackSessionProvider));
  EXPECT_EQ(c->read(frame::vodPlaybackSessionProvider)->stream.streamId, kMovie);
  // Leaves the player's route, so that the Back below concerns the movie page.
  session->router().pop();
  // Back is the shell's (it pops the page): the key reaches it, and the page's registration,
  // which replaced the page below's, answers neither Back nor the left edge.
  key(Qt::Key_Escape);
  EXPECT_EQ(scene->root()->property("shellBacks").toInt(), 1);
  EXPECT_NE(ui::TvShellBackRegistration::activeOwner(), below.token());
  EXPECT_FALSE(ui::TvShellBackRegistration::dispatchBack());
  EXPECT_FALSE(ui::TvShellBackRegistration::dispatchLeftEdge());
  // Still 0 after a key and two dispatches: the page below was not consulted even once.
  EXPECT_EQ(pageBelowAnswers, 0);
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

// No progress is saved, so there is no resume button and the column is play, then trailer. On this
// layout Down from the last button enters the similar strip, and Up from the first reaches the
// star in the title bar.
TEST_F(MovieDetailScreenKeysTest, TheNarrowPageHasTheStarBarAndAFocusableSimilarStrip) {
  boot();
  openMovie(kMovie);
  ASSERT_NO_FATAL_FAILURE(show(719, 900));
  ASSERT_TRUE(waitUntil([&] { return !vm->loading() && vm->hasSimilar(); }, 8000));
  EXPECT_FALSE(vm->wide());
  auto* bar = scene->root()->findChild<QQuickItem*>("movieTitleBar");
  ASSERT_TRUE(bar);
  auto* star = scene->root()->findChild<QQuickItem*>("movieStar");
  ASSERT_TRUE(star);
  EXPECT_TRUE(star->isVisible());
  ASSERT_TRUE(focusOn("movie_play"));
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn("movie_trailer"));
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn("similar_0")) << activeFocusName(scene->window()).toStdString();
  key(Qt::Key_Right);
  ASSERT_TRUE(focusOn("similar_1"));
  key(Qt::Key_Return);
  EXPECT_TRUE(waitUntil(
      [&] {
        // rfind with position 0 tests for a prefix. The check accepts whichever similar movie the
        // second tile holds, as long as it is not the page's own.
        return session->router().location().rfind("/movies/2000", 0) == 0 &&
               session->router().location() != "/movies/20002";
      },
      4000));
  // The scene stays on its movie throughout; popping restores the route, and the focus is then
  // walked back up from the strip.
  session->router().pop();
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("movie_trailer"));
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("movie_play"));
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("movieStar"));
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

}  // namespace
// A similar movie's star, clicked: the movie becomes a favourite stored whole from the catalogue
// cache (the strip's row knows no container extension; a record made from it would play another
// address), every tile of it shows the star filled, and the favourite plays as listed.
TEST_F(MovieDetailScreenKeysTest, ASimilarTilesStarSavesTheWholeMovieAndItPlays) {
  boot();
  openMovie(kMovie);
  ASSERT_NO_FATAL_FAILURE(show(719, 900));
  ASSERT_TRUE(waitUntil([&] { return !vm->loading() && vm->hasSimilar(); }, 8000));
  ASSERT_TRUE(focusOn("movie_play"));
  // Steps down until the strip has focus, with a limit of four, so the test does not depend on how
  // many buttons stand above it.
  for (int i = 0; i < 4 && !activeFocusName(scene->window()).startsWith("similar_"); ++i) {
    key(Qt::Key_Down);
  }
  ASSERT_TRUE(focusOn("similar_0"));
  // A movie the panel lists as "mp4" (the favourites table alone would read it as "mkv").
  const auto idOf = [&](int index) -> std::int64_t {
    // Looked up afresh on each call, and 0 when no such tile exists, which also ends the search
    // loop below.
    const auto found =
        tarvio::test::visualItemsNamed(scene->root(), QStringLiteral("similar_%1").arg(index));
    return found.isEmpty()
               ? 0
               : static_cast<std::int64_t>(found.front()->property("movieId").toDouble());
  };
  // Even ids are the ones wanted here. With 20002 on the page, the loop passes odd ids until it
  // meets an even one, or runs out of tiles and gets 0.
  int index = 0;
  while (idOf(index) > 0 && idOf(index) % 2 != 0) ++index;
  const std::int64_t id = idOf(index);
  ASSERT_GT(id, 0);
  // Focus is on tile 0, so index presses of Right reach the chosen one.
  for (int i = 0; i < index; ++i) key(Qt::Key_Right);
  const QString name = QStringLiteral("similar_%1").arg(index);
  ASSERT_TRUE(focusOn(name.toUtf8().constData()));
  auto tiles = tarvio::test::visualItemsNamed(scene->root(), name);
  ASSERT_EQ(tiles.size(), 1);
  QQuickItem* star = nullptr;
  // The star may appear only some time after its tile is focused, so it is looked up again until
  // found; star then keeps the item for the checks below.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto stars =
            tarvio::test::visualItemsNamed(tiles.front(), QStringLiteral("posterStar"));
        star = stars.isEmpty() ? nullptr : stars.front();
        return star != nullptr;
      },
      4000));
  EXPECT_FALSE(star->property("favorite").toBool());
  FrameFixture::spin(300);  // the strip's scroll into view
  // The click takes window coordinates, so the star's centre is mapped out of its own. This has to
  // come after the scroll has settled, or the click would land where the star used to be.
  const QPoint centre = star->mapToScene(QPointF(star->width() / 2, star->height() / 2)).toPoint();
  QTest::mouseClick(&scene->window(), Qt::LeftButton, Qt::NoModifier, centre);
  // The star is read back from the tile, so this covers the way from the stored favourite to the
  // drawn state.
  ASSERT_TRUE(waitUntil([&] { return star->property("favorite").toBool(); }, 4000));
  EXPECT_EQ(session->router().location(), "/movies/" + std::to_string(kMovie))
      << "the star opens nothing";
  EXPECT_EQ(activeFocusName(scene->window()), name) << "nor takes focus";

  auto repository = c->read(frame::vodRepositoryProvider);
  const auto favorites = blockingWait(repository->getFavoriteMovies());
  ASSERT_EQ(favorites.size(), 1u);
  // The catalogue cache's record is the yardstick: name and extension of the favourite must equal
  // it, which a record built from the strip's row could not manage.
  const auto cached = blockingWait(repository->resolveCachedMovie(id));
  ASSERT_TRUE(cached);
  const auto& favorite = favorites.front();
  EXPECT_EQ(favorite.streamId, id);
  EXPECT_EQ(favorite.name, cached->name);
  EXPECT_EQ(favorite.containerExtension, cached->containerExtension);
  const auto& panelMovies = session->fixture().panel.catalogue().movies();
  // The panel's own list is the second yardstick, in case cache and favourite agree on the same
  // wrong extension.
  const auto onPanel = std::find_if(panelMovies.begin(), panelMovies.end(),
                                    [&](const auto& m) { return m.streamId == id; });
  ASSERT_NE(onPanel, panelMovies.end());
  EXPECT_EQ(favorite.containerExtension, onPanel->extension) << "the panel's, not a default";

  // Opened from the favourites, "Redă" hands the player that record.
  session->router().push("/movies/" + std::to_string(id), favorite);
  // A second view model beside the scene's one, built after the push so that it takes the
  // favourite from the route.
  auto opened = page();
  opened->play();
  ASSERT_TRUE(waitUntil([&] { return session->router().location() == "/vod-player"; }, 8000));
  const auto played = c->read(frame::vodPlaybackSessionProvider);
  ASSERT_TRUE(played);
  EXPECT_EQ(played->stream.streamId, id);
  // The extension is part of the address the player opens, so losing it on the way through the
  // favourites would break playback even with the right id.
  EXPECT_EQ(played->stream.containerExtension, cached->containerExtension);
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

}  // namespace tarvio::vod
