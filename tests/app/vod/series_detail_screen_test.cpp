/*
 * Tests the series page against a session with a local test panel, partly by calling its view
 * model directly and partly by sending keys to the QML page in a window. The fixture saves
 * progress for three episodes before each test, and the expected focus, badges, banner and start
 * position follow from those saves. A test that needs a series pushes its route first, then builds
 * the view model or the page, and waits for loading to end before it reads episodes. In the play
 * test the adult-access question, the radio stop and the push of the player go into one shared
 * log, so their order can be compared.
 */
#include <memory>
#include <string>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/settings/settings_providers.h"
#include "frame/settings/tv_settings_notifier.h"
#include "playback/global_playback_gate.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "ui/controls/tv_display_name.h"
#include "vod/series_detail_screen_view_model.h"
#include "vod_screen_session.h"

namespace tarvio::vod {
namespace {

using frame::test::FrameFixture;
using support::blockingWait;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using tarvio::test::waitUntil;

// The panel's first series: 30001, seasons 1 and 3 with twelve episodes each (40001..40012 and
// 40025..40036), season 2 declared but empty; stills on even episodes, a broken one on S01E01,
// no title on every third.
constexpr std::int64_t kSeries = 30001;

// Two series, 30001 and 30002: the first has the shapes described above, the second is the one
// whose information is made to fail. The expected episode ids and the row count of 12 depend on
// these sizes, so changing a number here moves the ids in the tests.
test::VodScreenSession::Options seriesPageOptions() {
  test::VodScreenSession::Options options;
  options.size = {.vodCategories = 1,
                  .moviesPerCategory = 1,
                  .seriesCategories = 1,
                  .seriesPerCategory = 2,
                  .seasonsPerSeries = 3,
                  .episodesPerSeason = 12,
                  .seriesPageShapes = true};
  // The picture expectations are built from the panel's base address, so the panel has to hand out
  // picture addresses before the session loads anything from it.
  options.preparePanel = [](test_panel::TestPanel& panel) { panel.servePictureAddresses(); };
  options.overrides.push_back(test::VodScreenSession::localMetadata());
  return options;
}

// Builds just enough of an episode to save progress under. Nothing here checks that the id fits
// the season and number, so the caller must pass a matching set: the id is 40000 + (season - 1) *
// 12 + number, as in season 3, episode 9: 40000 + 24 + 9 = 40033.
data::SeriesEpisode panelEpisode(std::int64_t id, std::int64_t season, std::int64_t number) {
  data::SeriesEpisode episode;
  episode.id = id;
  episode.seriesId = kSeries;
  episode.seasonNumber = season;
  episode.episodeNumber = number;
  episode.seriesName = "Series 30001";
  return episode;
}

// What the parental gate was asked, in order.
struct GateQuestion {
  // Built from the label of what is to be played, for example "series_episode:40003".
  std::string label;
  bool isAdult = false;
  // Empty when the gate was asked without a category, which is different from an empty name.
  std::optional<std::string> category;
};

// Kept apart from the gate lambda, which stays a plain function: its logging runs at the call
// itself, and the returned task does not depend on the lambda's captures.
QCoro::Task<bool> allowed() { co_return true; }

// Owns one session, and the page's scene where a test shows one. The gate is replaced by one that
// records each question and agrees, so playback is never held up by a dialog. Each test gets a
// fresh session, so progress, settings and routes do not carry over from another test.
class SeriesDetailScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto options = seriesPageOptions();
    // Local copies of the shared pointers, so the gate owns a share of both logs and does not
    // reach back into the fixture through `this`.
    auto log = gateLog;
    auto order = events;
    frame::AdultAccessGate gate =
        [log, order](support::state::ProviderContainer&, std::string label, bool isAdult,
                     std::optional<std::string> category, frame::GateCaller) {
          // The question is stored before the task is returned, so it is in the log even if the
          // caller has not awaited the answer yet.
          log->push_back({std::move(label), isAdult, std::move(category)});
          order->emplace_back("gate");
          return allowed();
        };
    // The override must be in the options before the session is built from them; the options are
    // moved away on the next line.
    options.overrides.push_back(frame::adultAccessGateProvider.overrideWithValue(gate));
    session = std::make_unique<test::VodScreenSession>(std::move(options));
    ASSERT_TRUE(session->ready());
    // Progress goes in through the session's own repository before any route is pushed, so the
    // page finds it on its first load.
    auto repository = session->container().read(frame::seriesRepositoryProvider);
    ASSERT_TRUE(repository);
    // Finished at exactly 0.95, watched to the end, and, saved last, under way at a half: the
    // page opens on it.
    blockingWait(repository->saveEpisodeProgress(panelEpisode(40005, 1, 5), 2565, 2700));
    blockingWait(repository->saveEpisodeProgress(panelEpisode(40002, 1, 2), 2700, 2700));
    // The clock is read after the second save and has to move on by at least a millisecond before
    // the third. Without the wait the saves could carry the same time, and which episode was saved
    // last would be open.
    const auto saved = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > saved; }, 2000));
    // 1350 of 2700 seconds is a half, with 1350 seconds left: 22.5 minutes, which the page shows
    // as 23.
    blockingWait(repository->saveEpisodeProgress(panelEpisode(40003, 1, 3), 1350, 2700));
  }
  void TearDown() override {
    // The scene was built on the session's services, so it goes first and the session after it.
    // The null check covers tests that work on a bare view model and a SetUp that stopped early.
    if (scene) scene->releasePictures();
    scene.reset();
    session.reset();
  }
  // Pushes the route the page reads its series from, so it has to run before the view model or the
  // scene is created. The list item travels with the route when there is one; without it the page
  // has nothing but the panel's answer to go by.
  void open(const std::string& location, std::optional<data::SeriesListItem> item = {}) {
    if (item) {
      session->router().push(location, *item);
    } else {
      session->router().push(location);
    }
  }
  // The index counts rows of the selected season from 0, so index 2 is episode 3. The result
  // refers to the view model's own row: fetch it again after a key, a season change or a reload.
  const EpisodeTileRow& row(const SeriesDetailScreenViewModel& vm, int index) {
    return vm.episodeRows().at(static_cast<std::size_t>(index));
  }
  // The page in an offscreen window, focused once its own first focus is in; its view model.
  SeriesDetailScreenViewModel* showPage(int width, int height, const char* firstFocus) {
    // The root takes the services from the session and passes them to the screen; `screen` is the
    // object name the view model is looked up by below.
    scene = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Vod\nFocusScope { id: root; focus: "
        "true\n  property ServiceScope services\n"
        "  SeriesDetailScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
        "                       services: root.services } }",
        width, height, session->services());
    if (!scene->root()) {
      ADD_FAILURE() << scene->error().toStdString();
      return nullptr;
    }
    // Key events go to the item with active focus, so the scope must have it before the page can
    // place its own first focus inside.
    scene->root()->forceActiveFocus();
    auto* vm = scene->root()
                   ->findChild<QQuickItem*>("screen")
                   ->property("screenState")
                   .value<SeriesDetailScreenViewModel*>();
    if (vm == nullptr) return nullptr;
    // Three things have to hold together: loading is over, the page has applied its first focus,
    // and that focus is on the expected item. A key sent earlier could be undone by the page's own
    // first focus.
    const bool ready = waitUntil(
        [&] {
          return !vm->loading() && vm->browseState()->initialFocusApplied() &&
                 activeFocusName(scene->window()) == QLatin1String(firstFocus);
        },
        8000);
    // On a timeout the name of the item that does hold the focus is printed and null is returned,
    // so a caller must assert on the result before using it.
    EXPECT_TRUE(ready) << activeFocusName(scene->window()).toStdString();
    return ready ? vm : nullptr;
  }
  // Lets the event loop run after the key, so bindings and focus changes that follow from it are
  // in place when the test looks.
  void key(int k) {
    pressKey(scene->window(), k);
    FrameFixture::spin(30);
  }
  QString focus() { return activeFocusName(scene->window()); }
  // Reads the settings themselves and not the view model, so a layout that was shown but not
  // stored would be noticed.
  data::SeriesBrowseLayout storedLayout() {
    return session->container()
        .notifier(frame::tvSettingsProvider)
        .state()
        .settings.seriesBrowseLayout;
  }

  std::shared_ptr<std::vector<GateQuestion>> gateLog =
      std::make_shared<std::vector<GateQuestion>>();
  // The steps of a play, in order.
  std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
  // Declared before the scene: members are destroyed in reverse order, so the scene still ends
  // before the session if TearDown did not get to it.
  std::unique_ptr<test::VodScreenSession> session;
  std::unique_ptr<QmlScene> scene;
};

// Runs on a bare view model. Row 2 (S01E03) is the episode under way; what the other rows show
// depends on their saved progress and on whether they come before the focused one.
TEST_F(SeriesDetailScreenTest, OpensOnTheEpisodeUnderWayWithItsBannerAndStopsTheRadio) {
  playback::GlobalPlaybackGate gate;
  int radioStops = 0;
  gate.setRadioStopCallback([&radioStops]() -> QCoro::Task<void> {
    ++radioStops;
    co_return;
  });
  ASSERT_TRUE(blockingWait(gate.claim(playback::ActivePlayerKind::radio, QStringLiteral("Radio"),
                                      QStringLiteral("http://127.0.0.1/radio"))));
  // Makes sure the radio really holds the gate; otherwise the checks for `none` below would pass
  // without anything having been stopped.
  ASSERT_EQ(gate.activeKind(), playback::ActivePlayerKind::radio);

  open("/series/30001?season=2");  // the episode under way wins over the asked season
  // The constructor itself stops the radio: both checks that follow run without waiting for the
  // load.
  SeriesDetailScreenViewModel vm({&session->container(), {.gate = &gate}});
  EXPECT_EQ(gate.activeKind(), playback::ActivePlayerKind::none);
  EXPECT_EQ(radioStops, 1);
  ASSERT_TRUE(waitUntil([&] { return !vm.loading(); }, 8000));
  EXPECT_TRUE(vm.loadWarning().isEmpty());
  EXPECT_TRUE(vm.bootstrapError().isEmpty());
  EXPECT_TRUE(vm.bannerShown());
  EXPECT_EQ(vm.bannerLine(), QStringLiteral("S01E03 · 50% · 23 min rămase"));
  EXPECT_EQ(vm.name(), QStringLiteral("Series 30001"));
  EXPECT_EQ(vm.seasons()->count(), 2);  // the empty season is left out
  ASSERT_EQ(vm.browseState()->selectedSeasonNumber(), 1);
  ASSERT_EQ(vm.episodeRows().size(), 12U);
  // The index is zero-based within season 1, so 2 stands for episode 3, id 40003.
  EXPECT_EQ(vm.focusedIndex(), 2);
  EXPECT_EQ(vm.focusedLabel(), QStringLiteral("episode_40003"));

  struct Case {
    int index;
    QString title;
    QString status;
    double progress;
    QString progressLine;
    QString picture;
  };
  const QString base = QString::fromStdString(session->fixture().panel.baseUrl());
  // A progress of -1 means no bar. Row 0 has no saved progress but comes before the focused
  // episode, so it reads as watched. Row 4 was saved at 2565 / 2700 = 0.95, which no longer counts
  // as under way, and it lies after the focused episode, so it reads as new. Row 0 keeps the
  // address of its broken still, as only an episode without a still falls back to the cover.
  const std::vector<Case> cases{
      {0, "Series 30001 S1E1", "VĂZUT", -1, "", base + "/pictures/missing.png"},
      {1, "Series 30001 S1E2", "VĂZUT", -1, "", base + "/pictures/pattern/40002.png"},
      {2, "Episod 3", "ÎN CURS", 0.5, "50% vizionat · 23 min rămase",
       base + "/pictures/pattern/30001.png"},  // no still: the series' cover
      {4, "Series 30001 S1E5", "NOU", -1, "", base + "/pictures/pattern/30001.png"},  // 0.95
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const auto& tile = row(vm, c.index);
    EXPECT_EQ(tile.displayTitle, c.title);
    EXPECT_EQ(tile.statusText, c.status);
    EXPECT_DOUBLE_EQ(tile.progress, c.progress);
    EXPECT_EQ(tile.progressLine, c.progressLine);
    EXPECT_EQ(tile.listPicture, c.picture);
  }
  EXPECT_EQ(row(vm, 0).shortLabel, QStringLiteral("E01"));
  EXPECT_EQ(row(vm, 0).episodeLabel, QStringLiteral("S01E01"));

  // Further on, the episodes before the focused one count as watched; the one under way stays.
  vm.setScreenWidth(1920);
  // With three columns at this width, Down goes from index 2 to 5 and Left from 5 to 4.
  ASSERT_TRUE(vm.episodeKey(Qt::Key_Down));
  ASSERT_TRUE(vm.episodeKey(Qt::Key_Left));
  EXPECT_EQ(vm.focusedIndex(), 4);
  EXPECT_EQ(row(vm, 0).statusText, QStringLiteral("VĂZUT"));
  // Row 2 now lies before the focused index 4, yet its own progress wins over the rule that
  // earlier episodes are watched.
  EXPECT_EQ(row(vm, 2).statusText, QStringLiteral("ÎN CURS"));
  EXPECT_EQ(row(vm, 5).statusText, QStringLiteral("NOU"));
  // Season 3 from the column: its first episode.
  ASSERT_TRUE(vm.episodeKey(Qt::Key_Left));
  // The first Left went from index 4 to 3, the first column of the second row; this one leaves the
  // grid for the seasons. Index 3 is episode 40004, the one the previews still hold below.
  ASSERT_TRUE(vm.episodeKey(Qt::Key_Left));
  EXPECT_EQ(vm.focusArea(), SeriesDetailScreenViewModel::FocusArea::Seasons);
  // One step down goes from season 1 straight to 3, because the empty season 2 is not in the
  // column.
  ASSERT_TRUE(vm.seasonKey(Qt::Key_Down));
  EXPECT_EQ(vm.browseState()->selectedSeasonNumber(), 3);
  // The previews keep the focused episode until one of the new season is focused.
  EXPECT_EQ(vm.focusedEpisode().id, 40004);
  EXPECT_EQ(vm.focusedLabel(), QStringLiteral("season_3"));
  ASSERT_TRUE(vm.seasonKey(Qt::Key_Right));
  EXPECT_EQ(vm.focusedEpisode().id, 40025) << "the season's first";
}

// The panel has no series 39999, so what the page shows can come from nowhere but the list item
// pushed with the route.
TEST_F(SeriesDetailScreenTest, ASeriesThatFailsToLoadShowsTheWarningWithTheListItem) {
  data::SeriesListItem item;
  item.seriesId = 39999;
  item.name = "Lost series";
  item.plot = "From the list.";
  open("/series/39999", item);
  SeriesDetailScreenViewModel vm({&session->container(), {}});
  ASSERT_TRUE(waitUntil([&] { return !vm.loading(); }, 8000));
  EXPECT_FALSE(vm.loadWarning().isEmpty());
  EXPECT_EQ(vm.name(), QStringLiteral("Lost series"));
  EXPECT_EQ(vm.plot(), QStringLiteral("From the list."));
  // A failed load still ends: loading turns false, with no rows, no focused episode and no banner,
  // and the page can be read in that state.
  EXPECT_TRUE(vm.episodeRows().empty());
  EXPECT_FALSE(vm.hasFocusedEpisode());
  EXPECT_TRUE(vm.hasListItem());
  EXPECT_EQ(vm.bootstrapError(), QStringLiteral("Bad state: No playable episodes"));
  EXPECT_FALSE(vm.bannerShown());
  // With no seasons to choose from the selection rests on 1.
  EXPECT_EQ(vm.browseState()->selectedSeasonNumber(), 1);
}

// Runs three kinds of bad answer, each with and without a list item: an error status, a body that
// is not valid JSON, and valid JSON with no episodes in it. All of them must end in the same
// warning and the same error, and the name comes from the list item where there is one.
TEST_F(SeriesDetailScreenTest, BadSeriesInformationFallsBackToTheListItemOrItsMessage) {
  struct Case {
    const char* name;
    test_panel::PanelFault fault;
  };
  const std::vector<Case> cases{
      {"status", test_panel::PanelFault::withStatus(500)},
      {"malformed", test_panel::PanelFault::malformedJson()},
      {"no episodes", test_panel::PanelFault::answer("application/json",
                                                     R"({"info":{"name":"Empty"},"episodes":{}})")},
  };
  auto& c = session->container();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (const bool withItem : {true, false}) {
      SCOPED_TRACE(withItem);
      session->fixture().panel.clearFaults();
      // The fault is bound to the get_series_info action, so other requests to the same path are
      // still answered as usual.
      session->fixture().panel.setFault("/player_api.php", k.fault, "get_series_info");
      // The information is cached per series. Without dropping it, a later pass could reuse what
      // an earlier one left and never meet its own fault.
      c.invalidate(frame::seriesInfoProvider(30002));
      std::optional<data::SeriesListItem> item;
      if (withItem) {
        item.emplace();
        item->seriesId = 30002;
        item->name = "From the list";
      }
      open("/series/30002", item);
      SeriesDetailScreenViewModel vm({&c, {}});
      ASSERT_TRUE(waitUntil([&] { return !vm.loading(); }, 8000));
      EXPECT_TRUE(vm.loadWarning().startsWith(
          QStringLiteral("Nu am putut încărca episoadele pentru acest serial")))
          << vm.loadWarning().toStdString();
      EXPECT_EQ(vm.hasListItem(), withItem);
      EXPECT_EQ(vm.bootstrapError(), QStringLiteral("Bad state: No playable episodes"));
      EXPECT_TRUE(vm.episodeRows().empty());
      // False means the key was not handled: with no focused episode, OK must not start anything.
      EXPECT_FALSE(vm.episodeKey(Qt::Key_Return)) << "nothing to play";
      if (withItem) {
        EXPECT_EQ(vm.name(), QStringLiteral("From the list"));
      }
      // Takes this pass's route off, so the next push starts from the same stack.
      session->router().pop();
    }
  }
  session->fixture().panel.clearFaults();
}

TEST_F(SeriesDetailScreenTest, ARefreshKeepsTheSeasonAndTheFocusedEpisode) {
  open("/series/30001");
  SeriesDetailScreenViewModel vm({&session->container(), {}});
  ASSERT_TRUE(waitUntil([&] { return !vm.loading(); }, 8000));
  // The argument is a place in the list of seasons, not a season number: place 1 is season 3, as
  // the empty season 2 is left out.
  vm.selectSeasonAt(1);
  ASSERT_EQ(vm.browseState()->selectedSeasonNumber(), 3);
  // Index 7 of season 3 is episode 40025 + 7 = 40032. The episode after it, index 8, is 40033, the
  // one that gets progress below.
  vm.focusEpisodeAt(7);
  EXPECT_EQ(row(vm, 8).statusText, QStringLiteral("NOU"));
  // Progress saved meanwhile shows after the refresh. The information comes from the cache, so
  // a refresh may end before it returns: nothing here waits on it being under way.
  auto repository = session->container().read(frame::seriesRepositoryProvider);
  blockingWait(repository->saveEpisodeProgress(panelEpisode(40033, 3, 9), 900, 2700));
  // Called twice in a row on purpose: a second refresh on top of the first must still end with
  // loading over and the selection unchanged.
  vm.refresh();
  vm.refresh();
  ASSERT_TRUE(waitUntil([&] { return !vm.loading(); }, 8000));
  EXPECT_EQ(vm.browseState()->selectedSeasonNumber(), 3);
  EXPECT_EQ(vm.focusedIndex(), 7);
  EXPECT_EQ(vm.focusedEpisode().id, 40032);
  ASSERT_EQ(vm.episodeRows().size(), 12U);
  // 900 of 2700 seconds is a third, so the row that read as new before the refresh now counts as
  // under way.
  EXPECT_EQ(row(vm, 8).statusText, QStringLiteral("ÎN CURS"));
}

// Follows one press of OK from the adult question to the player and back. The order is the point:
// ask first, then stop what is playing, then store the playback session, then push the player.
TEST_F(SeriesDetailScreenTest, PlayingGatesStopsTheOthersHandsOverTheSeasonAndReloadsAfter) {
  data::SeriesListItem item;
  item.seriesId = kSeries;
  item.name = "Series 30001";
  item.isAdult = true;
  item.categoryName = "Drama";
  open("/series/30001", item);
  playback::GlobalPlaybackGate gate;
  // Building the view model already stops other playback, so the radio is claimed after this;
  // claimed before, it would be gone by the time OK is pressed.
  SeriesDetailScreenViewModel vm({&session->container(), {.gate = &gate}});
  ASSERT_TRUE(waitUntil([&] { return !vm.loading(); }, 8000));
  ASSERT_EQ(vm.focusedEpisode().id, 40003);
  // A station plays when OK is pressed; the gate's first question comes before its stop.
  ASSERT_TRUE(blockingWait(gate.claim(playback::ActivePlayerKind::radio, QStringLiteral("Radio"),
                                      QStringLiteral("http://127.0.0.1/radio"))));
  auto& c = session->container();
  auto* router = &session->router();
  // Reads the playback session at the moment the player becomes the top route. A session stored
  // after the push would be logged as -1 in place of 1350, so the log also proves that it was
  // stored first.
  const auto listening = router->addListener([&] {
    if (router->top().path != "/vod-player") return;
    const auto& playing = c.read(frame::vodPlaybackSessionProvider);
    events->push_back("push:" + std::to_string(playing ? playing->startPositionSecs : -1));
  });
  auto order = events;
  // Set after the page has loaded, so the one "stop" in the log belongs to the press of OK.
  gate.setRadioStopCallback([order]() -> QCoro::Task<void> {
    order->emplace_back("stop");
    co_return;
  });

  ASSERT_TRUE(vm.episodeKey(Qt::Key_Return));
  ASSERT_TRUE(waitUntil([&] { return router->top().path == "/vod-player"; }, 4000));
  // The listener holds references to locals of this test, so it is removed as soon as the push has
  // been seen.
  router->removeListener(listening);
  EXPECT_EQ(*events, (std::vector<std::string>{"gate", "stop", "push:1350"}));
  ASSERT_EQ(gateLog->size(), 1U);
  // The label names the episode, while the adult flag and the category come from the list item
  // pushed with the route.
  EXPECT_EQ(gateLog->front().label, "series_episode:40003");
  EXPECT_TRUE(gateLog->front().isAdult);
  EXPECT_EQ(gateLog->front().category, std::optional<std::string>("Drama"));

  const auto& playing = c.read(frame::vodPlaybackSessionProvider);
  ASSERT_TRUE(playing);
  EXPECT_EQ(playing->stream.streamId, 40003);
  EXPECT_EQ(playing->startPositionSecs, 1350);  // the saved place of the episode under way
  // The playlist is the whole of season 1, not just what follows: it starts at 40001, the played
  // episode sits at index 2, and the next one is 40004.
  ASSERT_EQ(playing->browsePlaylist.size(), 12U);
  EXPECT_EQ(playing->browsePlaylist.front().streamId, 40001);
  EXPECT_EQ(playing->browsePlaylistIndex, 2);
  EXPECT_EQ(playing->browseListTitle, std::optional<std::string>("Series 30001"));
  ASSERT_TRUE(playing->nextEpisode);
  EXPECT_EQ(playing->nextEpisode->id, 40004);
  EXPECT_TRUE(playing->autoPlayNext);
  ASSERT_TRUE(playing->episode);
  // The duration is passed on exactly when the episode knows one of at least a second; otherwise
  // it stays empty instead of being zero.
  EXPECT_EQ(playing->durationSecs.has_value(), playing->episode->durationSecs >= 1);

  auto repository = c.read(frame::seriesRepositoryProvider);
  // The entry among the recent series may arrive after the push, so it is polled for and not
  // checked once.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto recent = blockingWait(repository->getRecentSeries());
        return !recent.empty() && recent.front().contentId == 40003;
      },
      4000));

  // The player saved the next episode's place; its page goes and the page shows it.
  blockingWait(repository->saveEpisodeProgress(panelEpisode(40004, 1, 4), 600, 2700));
  // Saving alone does not change the rows: the page reloads its progress when the player's route
  // is popped.
  EXPECT_EQ(row(vm, 3).statusText, QStringLiteral("NOU"));
  router->pop();
  ASSERT_TRUE(waitUntil([&] { return row(vm, 3).statusText == QStringLiteral("ÎN CURS"); }, 4000));
  // 600 / 2700 is 22.2%, shown as 22%, and the 2100 seconds left are 35 minutes.
  EXPECT_EQ(row(vm, 3).progressLine, QStringLiteral("22% vizionat · 35 min rămase"));
  EXPECT_TRUE(vm.bannerShown()) << "the banner keeps the opening plan's episode";
  EXPECT_EQ(vm.bannerLine(), QStringLiteral("S01E03 · 50% · 23 min rămase"));
}

// The view model is held by pointer so that it can be destroyed between the push of the player and
// its pop. Whatever it left waiting for the player's end must then do nothing.
TEST_F(SeriesDetailScreenTest, APageGoneWhileThePlayerIsOpenReadsNothingAfterIt) {
  open("/series/30001");
  auto vm = std::make_unique<SeriesDetailScreenViewModel>(
      SeriesDetailScreenViewModel::Environment{&session->container(), {}});
  ASSERT_TRUE(waitUntil([&] { return !vm->loading(); }, 8000));
  auto& router = session->router();
  vm->playFocused();
  ASSERT_TRUE(waitUntil([&] { return router.top().path == "/vod-player"; }, 4000));
  // Must come before the pop: the other way round the view model would still be there when the
  // player's route ends.
  vm.reset();
  router.pop();
  // Gives anything still waiting on the pop a chance to run while the test is watching.
  FrameFixture::spin(50);
  EXPECT_EQ(router.top().path, "/series/30001");
}

// Repeats one round trip of keys for each column count, with a new scene each time on the same
// session. Nothing saves progress during it, so both passes open on index 2.
TEST_F(SeriesDetailScreenTest, AtEachWidthTheKeysReachEveryAreaAndComeBack) {
  struct Width {
    int width;
    int columns;
  };
  // 1000 is wide with two columns; below 720 the page is the narrow one (its own test).
  for (const auto& w : {Width{1280, 3}, Width{1000, 2}}) {
    SCOPED_TRACE(w.width);
    open("/series/30001");
    auto page = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Vod\nFocusScope { id: root; focus: "
        "true\n  property ServiceScope services\n"
        "  SeriesDetailScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
        "                       services: root.services } }",
        w.width, 720, session->services());
    ASSERT_TRUE(page->root()) << page->error().toStdString();
    page->root()->forceActiveFocus();
    auto* vm = page->root()
                   ->findChild<QQuickItem*>("screen")
                   ->property("screenState")
                   .value<SeriesDetailScreenViewModel*>();
    ASSERT_TRUE(vm);
    auto& window = page->window();
    const auto key = [&](int k) {
      pressKey(window, k);
      FrameFixture::spin(30);
    };
    const auto focus = [&] { return activeFocusName(window); };
    // The page's own first focus (after its first frame) is in before any key.
    ASSERT_TRUE(waitUntil(
        [&] {
          return !vm->loading() && vm->browseState()->initialFocusApplied() &&
                 focus() == "seriesEpisodes";
        },
        8000))
        << focus().toStdString();
    EXPECT_EQ(vm->columns(), w.columns);
    EXPECT_EQ(vm->focusedIndex(), 2) << "the episode under way";
    // Up to the first row, then the banner; Down to the season; Right back to the same episode.
    while (vm->focusedIndex() >= w.columns) key(Qt::Key_Up);
    // With three columns index 2 is already in the first row. With two it is in the second, and
    // the loop above has moved it up to index 0. Either way this Up leaves the grid.
    key(Qt::Key_Up);
    EXPECT_EQ(focus(), QStringLiteral("seriesContinueBanner"));
    key(Qt::Key_Down);
    EXPECT_EQ(focus(), QStringLiteral("seriesSeasons"));
    key(Qt::Key_Right);
    EXPECT_EQ(focus(), QStringLiteral("seriesEpisodes"));
    // The column survives the trip: 2 % 3 is 2, and 2 % 2 is 0.
    EXPECT_EQ(vm->focusedIndex(), 2 % w.columns);
    // OK plays: the session stored and the player pushed.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return session->router().top().path == "/vod-player"; }, 4000));
    const auto& playing = session->container().read(frame::vodPlaybackSessionProvider);
    ASSERT_TRUE(playing);
    // The second pass plays index 0, episode 40001, so the session left by the first pass (40003)
    // could not satisfy this.
    EXPECT_EQ(playing->stream.streamId, vm->focusedEpisode().id);
    // S01E01's still is the panel's broken picture on purpose; nothing else may warn.
    QStringList warnings = page->warnings();
    warnings.removeIf([](const QString& w) { return w.contains(QLatin1String("missing.png")); });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    // The scene is taken down before the routes are popped, so the page is not there to react to
    // them.
    page->releasePictures();
    page.reset();
    // Two routes are on the stack, the player and the series page under it; both go before the
    // next width pushes its own.
    session->router().pop();
    session->router().pop();
  }
}

TEST_F(SeriesDetailScreenTest, KeysMoveThroughTheGridAndTheInformationSheet) {
  open("/series/30001");
  scene = std::make_unique<QmlScene>(
      "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Vod\nFocusScope { id: root; focus: "
      "true\n  property ServiceScope services\n"
      "  SeriesDetailScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
      "                       services: root.services } }",
      1920, 1080, session->services());
  ASSERT_TRUE(scene->root()) << scene->error().toStdString();
  scene->root()->forceActiveFocus();
  auto* vm = scene->root()
                 ->findChild<QQuickItem*>("screen")
                 ->property("screenState")
                 .value<SeriesDetailScreenViewModel*>();
  ASSERT_TRUE(vm);
  auto& window = scene->window();
  const auto key = [&](int k) {
    pressKey(window, k);
    FrameFixture::spin(30);
  };
  // The plan's episode (the one under way), in the grid.
  ASSERT_TRUE(waitUntil(
      [&] {
        return !vm->loading() && vm->browseState()->initialFocusApplied() &&
               activeFocusName(window) == "seriesEpisodes";
      },
      8000))
      << activeFocusName(window).toStdString();
  EXPECT_EQ(vm->focusedIndex(), 2);
  auto* preview = scene->root()->findChild<QQuickItem*>("previewTitle");
  ASSERT_TRUE(preview);
  // The title is drawn in the form TvDisplayName::line gives it, so the expected text goes through
  // the same function and is not compared as a bare literal.
  EXPECT_EQ(preview->property("text").toString(),
            ui::TvDisplayName::line(QStringLiteral("Episod 3")))
      << "untitled";
  auto* bannerLine = scene->root()->findChild<QQuickItem*>("seriesBannerLine");
  ASSERT_TRUE(bannerLine);
  EXPECT_TRUE(bannerLine->isVisible());
  EXPECT_EQ(bannerLine->property("text").toString(), vm->bannerLine());

  // Three columns at this width: the arrows move the preview along.
  key(Qt::Key_Right);  // the row's end
  // Right at the end of a row neither wraps to the next one nor leaves the grid.
  EXPECT_EQ(vm->focusedIndex(), 2);
  key(Qt::Key_Left);
  EXPECT_EQ(vm->focusedIndex(), 1);
  EXPECT_EQ(preview->property("text").toString(),
            ui::TvDisplayName::line(QStringLiteral("Series 30001 S1E2")));
  key(Qt::Key_Down);
  // Down adds the three columns: 1 + 3 = 4.
  EXPECT_EQ(vm->focusedIndex(), 4);
  EXPECT_EQ(preview->property("text").toString(),
            ui::TvDisplayName::line(QStringLiteral("Series 30001 S1E5")));

  // Up twice: the banner; Down: the season; Down on the last season: "INFO serial".
  key(Qt::Key_Up);
  // The first Up went from index 4 back to 1, in the first row; from there this one reaches the
  // banner.
  key(Qt::Key_Up);
  ASSERT_EQ(activeFocusName(window), QStringLiteral("seriesContinueBanner"));
  key(Qt::Key_Down);
  ASSERT_EQ(activeFocusName(window), QStringLiteral("seriesSeasons"));
  key(Qt::Key_Down);
  EXPECT_EQ(vm->browseState()->selectedSeasonNumber(), 3);
  key(Qt::Key_Down);
  ASSERT_EQ(activeFocusName(window), QStringLiteral("seriesInfoButton"));
  // OK opens the sheet on its back button.
  key(Qt::Key_Return);
  ASSERT_TRUE(vm->infoOpen());
  // The focus moves into the sheet after it has opened, so it is waited for, while `infoOpen` is
  // already true.
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "infoBack"; }, 2000))
      << activeFocusName(window).toStdString();
  auto* name = scene->root()->findChild<QQuickItem*>("infoName");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->property("text").toString(),
            ui::TvDisplayName::line(QStringLiteral("Series 30001")));
  auto* cast = scene->root()->findChild<QQuickItem*>("infoCast");
  ASSERT_TRUE(cast);
  EXPECT_TRUE(cast->isVisible());

  // Back closes it and gives the focus back where it was; Up goes to the last season, Right
  // into its episodes.
  key(Qt::Key_Escape);
  EXPECT_FALSE(vm->infoOpen());
  ASSERT_TRUE(waitUntil([&] { return activeFocusName(window) == "seriesInfoButton"; }, 2000));
  key(Qt::Key_Up);
  EXPECT_EQ(activeFocusName(window), QStringLiteral("seriesSeasons"));
  key(Qt::Key_Right);
  EXPECT_EQ(activeFocusName(window), QStringLiteral("seriesEpisodes"));
  // Season 3 was only selected from the column until now; stepping into it starts at its first
  // episode.
  EXPECT_EQ(vm->focusedIndex(), 0);
  EXPECT_EQ(vm->focusedEpisode().id, 40025);
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

TEST_F(SeriesDetailScreenTest, TheCarouselPreviewAndTheStripKeepTheirBounds) {
  struct Case {
    double width;
    double preview;
  };
  // The width is kept between 300 and 420: 1000 gives 360, which lies inside, 700 and 720 end at
  // the lower bound, and 1400 at the upper.
  for (const auto& c : std::vector<Case>{{1000, 360}, {700, 300}, {1400, 420}, {720, 300}}) {
    EXPECT_DOUBLE_EQ(SeriesDetailScreenViewModel::carouselPreviewWidthFor(c.width), c.preview)
        << c.width;
  }
  // The second argument is the furthest the strip can scroll. Index 3 asks for 396, which fits
  // under 1000 but is cut to 250 on the next line; a negative maximum counts as 0.
  EXPECT_DOUBLE_EQ(SeriesDetailScreenViewModel::stripOffsetFor(3, 1000), 396);
  EXPECT_DOUBLE_EQ(SeriesDetailScreenViewModel::stripOffsetFor(3, 250), 250) << "the maximum";
  EXPECT_DOUBLE_EQ(SeriesDetailScreenViewModel::stripOffsetFor(0, 0), 0);
  EXPECT_DOUBLE_EQ(SeriesDetailScreenViewModel::stripOffsetFor(2, -10), 0);
  // 720 is wide; 719 is the narrow page.
  SeriesDetailScreenViewModel vm;
  // This view model has no container and loads nothing; the width alone decides between the wide
  // and the narrow page.
  vm.setScreenWidth(720);
  EXPECT_TRUE(vm.wide());
  vm.setScreenWidth(719);
  EXPECT_FALSE(vm.wide());
  // Without a page, fresh progress changes nothing.
  vm.updateProgressMap({});
  EXPECT_TRUE(vm.episodeRows().empty());
}

// Goes through all three wide layouts on one page. A change of layout replaces the items that hold
// the focus, so each switch checks that the focus is still on the pressed chip and that the choice
// was stored.
TEST_F(SeriesDetailScreenTest, TheChipsSwitchAndStoreTheLayoutWhileTheFocusStays) {
  open("/series/30001");
  auto* vm = showPage(1280, 720, "seriesEpisodes");
  ASSERT_TRUE(vm);
  ASSERT_EQ(vm->layout(), SeriesDetailScreenViewModel::Layout::Studio);
  ASSERT_EQ(vm->focusedIndex(), 2);
  // Up on the first row: the banner; Up again: the Carousel chip, the one named chip.
  key(Qt::Key_Up);
  ASSERT_EQ(focus(), QStringLiteral("seriesContinueBanner"));
  key(Qt::Key_Up);
  ASSERT_EQ(focus(), QStringLiteral("seriesChipCarousel"));
  EXPECT_EQ(vm->focusedLabel(), QStringLiteral("series_display_mode"));
  // The active layout's chip: nothing is stored, nothing moves.
  key(Qt::Key_Right);
  ASSERT_EQ(focus(), QStringLiteral("seriesChipStudio"));
  key(Qt::Key_Return);
  EXPECT_EQ(vm->layout(), SeriesDetailScreenViewModel::Layout::Studio);
  EXPECT_EQ(storedLayout(), data::SeriesBrowseLayout::studio);
  // The list: shown and stored, the focus stays on its chip, the focused episode kept.
  key(Qt::Key_Right);
  key(Qt::Key_Return);
  EXPECT_EQ(vm->layout(), SeriesDetailScreenViewModel::Layout::List);
  EXPECT_EQ(storedLayout(), data::SeriesBrowseLayout::list);
  // Gives a late focus change from the new layout time to happen, so that the chip check below
  // would catch it.
  FrameFixture::spin(50);
  EXPECT_EQ(focus(), QStringLiteral("seriesChipList"));
  EXPECT_EQ(vm->focusedEpisode().id, 40003);

  // List keys: Down to the banner, the tab, the focused row; along the rows and seasons.
  key(Qt::Key_Down);
  ASSERT_EQ(focus(), QStringLiteral("seriesContinueBanner"));
  key(Qt::Key_Down);
  ASSERT_EQ(focus(), QStringLiteral("seriesListTabs"));
  key(Qt::Key_Down);
  ASSERT_EQ(focus(), QStringLiteral("seriesListEpisodes"));
  EXPECT_EQ(vm->focusedIndex(), 2);
  key(Qt::Key_Down);
  EXPECT_EQ(vm->focusedIndex(), 3);
  // Three times Up from index 3 ends at 0; the next Up leaves the rows for the season tabs.
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(vm->focusedIndex(), 0);
  key(Qt::Key_Up);
  ASSERT_EQ(focus(), QStringLiteral("seriesListTabs"));
  key(Qt::Key_Left);  // the first season: nothing
  EXPECT_EQ(vm->browseState()->selectedSeasonNumber(), 1);
  EXPECT_EQ(focus(), QStringLiteral("seriesListTabs"));
  key(Qt::Key_Right);  // season 3, its tab focused; the focused episode stays
  EXPECT_EQ(vm->browseState()->selectedSeasonNumber(), 3);
  EXPECT_EQ(focus(), QStringLiteral("seriesListTabs"));
  EXPECT_EQ(vm->focusedEpisode().id, 40001) << "the previews keep the episode until Down";
  key(Qt::Key_Right);  // the last season: nothing
  EXPECT_EQ(vm->browseState()->selectedSeasonNumber(), 3);
  key(Qt::Key_Down);
  EXPECT_EQ(vm->focusedEpisode().id, 40025) << "the season's first";
  key(Qt::Key_Left);  // from a row: the season before, on its tab
  EXPECT_EQ(vm->browseState()->selectedSeasonNumber(), 1);
  EXPECT_EQ(focus(), QStringLiteral("seriesListTabs"));

  // The carousel: cards, "INFO serial" and back; the sheet and Back twice. Up from the banner
  // is the Carousel chip.
  key(Qt::Key_Up);
  // From the tabs the first Up reaches the banner and this one the chips.
  key(Qt::Key_Up);
  ASSERT_EQ(focus(), QStringLiteral("seriesChipCarousel"));
  key(Qt::Key_Return);
  EXPECT_EQ(vm->layout(), SeriesDetailScreenViewModel::Layout::Carousel);
  EXPECT_EQ(storedLayout(), data::SeriesBrowseLayout::carousel);
  FrameFixture::spin(50);
  EXPECT_EQ(focus(), QStringLiteral("seriesChipCarousel"));
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  ASSERT_EQ(focus(), QStringLiteral("seriesCarouselTabs"));
  key(Qt::Key_Down);
  ASSERT_EQ(focus(), QStringLiteral("seriesCarouselEpisodes"));
  // The starting card is read, not fixed, so the steps below compare against it: one to the right,
  // then the same card again after a visit to the button.
  const int at = vm->focusedIndex();
  key(Qt::Key_Right);
  EXPECT_EQ(vm->focusedIndex(), at + 1);
  key(Qt::Key_Down);
  ASSERT_EQ(focus(), QStringLiteral("seriesCarouselInfoButton"));
  key(Qt::Key_Up);
  ASSERT_EQ(focus(), QStringLiteral("seriesCarouselEpisodes"));
  EXPECT_EQ(vm->focusedIndex(), at + 1) << "the same card";
  key(Qt::Key_Down);
  // With the button focused again, OK opens the sheet.
  key(Qt::Key_Return);
  ASSERT_TRUE(vm->infoOpen());
  ASSERT_TRUE(waitUntil([&] { return focus() == "infoBack"; }, 2000)) << focus().toStdString();
  key(Qt::Key_Escape);
  EXPECT_FALSE(vm->infoOpen());
  ASSERT_TRUE(waitUntil([&] { return focus() == "seriesCarouselInfoButton"; }, 2000));

  // A page opened later reads the stored layout.
  SeriesDetailScreenViewModel later({&session->container(), {}});
  EXPECT_EQ(later.layout(), SeriesDetailScreenViewModel::Layout::Carousel);
  QStringList warnings = scene->warnings();
  warnings.removeIf([](const QString& w) { return w.contains(QLatin1String("missing.png")); });
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char(10)).toStdString();
  // Back with the sheet closed leaves the page.
  key(Qt::Key_Escape);
  EXPECT_NE(session->router().top().path, "/series/30001");
}

TEST_F(SeriesDetailScreenTest, AListRowPlaysTheSeasonFromItsPlace) {
  auto& notifier = session->container().notifier(frame::tvSettingsProvider);
  // The settings are copied and one field is changed, so the update keeps the other values as they
  // are. It has to be finished before the page is shown, as the expected first focus belongs to
  // the list layout.
  auto settings = notifier.state().settings;
  settings.seriesBrowseLayout = data::SeriesBrowseLayout::list;
  blockingWait(notifier.update(settings));
  open("/series/30001");
  auto* vm = showPage(1280, 720, "seriesListEpisodes");
  ASSERT_TRUE(vm);
  EXPECT_EQ(vm->focusedIndex(), 2) << "the plan's episode, in the list";
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return session->router().top().path == "/vod-player"; }, 4000));
  const auto& playing = session->container().read(frame::vodPlaybackSessionProvider);
  ASSERT_TRUE(playing);
  EXPECT_EQ(playing->stream.streamId, 40003);
  EXPECT_EQ(playing->startPositionSecs, 1350);
  session->router().pop();
}

// On the narrow page one item holds the focus throughout, and `narrowFocus` tells which part is
// meant: the actions from 0, then the season strip, then the episode rows.
TEST_F(SeriesDetailScreenTest, TheNarrowPageHasItsActionsStripAndRows) {
  open("/series/30001");  // no list item
  auto* vm = showPage(700, 900, "seriesNarrowPage");
  ASSERT_TRUE(vm);
  ASSERT_FALSE(vm->wide());
  auto* title = scene->root()->findChild<QQuickItem*>("seriesAppBarTitle");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->property("text").toString(), ui::TvDisplayName::line(QStringLiteral("Serial")));
  auto* star = scene->root()->findChild<QQuickItem*>("seriesStar");
  ASSERT_TRUE(star);
  EXPECT_FALSE(star->isVisible()) << "no star without the list item";
  EXPECT_FALSE(scene->root()->findChild<QQuickItem*>("seriesLayoutToggle")->isVisible());

  // "Redă" and "Continuă (S01E03)" (the latest under way), then the strip and the rows.
  ASSERT_GE(vm->narrowActionCount(), 2);
  EXPECT_EQ(vm->narrowActionAt(0), SeriesDetailScreenViewModel::NarrowAction::Play);
  EXPECT_EQ(vm->narrowActionAt(1), SeriesDetailScreenViewModel::NarrowAction::Resume);
  EXPECT_EQ(vm->continueAction(), QStringLiteral("Continuă (S01E03)"));
  ASSERT_EQ(vm->narrowRows().size(), 12U);
  const auto& under = vm->narrowRows()[2];
  EXPECT_EQ(under.rowTitle, QStringLiteral("S01E03"));
  // The saved place is 1350 seconds, which is 22 minutes and 30 seconds.
  EXPECT_EQ(under.resumeText, QStringLiteral("Continuă (22:30)"));
  EXPECT_DOUBLE_EQ(under.barFraction, 0.5);
  // A titled episode shows its title after the label; episode 3 has none and shows the label
  // alone.
  EXPECT_EQ(vm->narrowRows()[1].rowTitle, QStringLiteral("S01E02 — Series 30001 S1E2"));
  EXPECT_DOUBLE_EQ(vm->narrowRows()[1].barFraction, -1) << "a finished place leaves the store";
  EXPECT_TRUE(vm->narrowRows()[3].resumeText.isEmpty());

  // Down through the actions to the strip: Left on the first season stays, Right selects the
  // next one and the focus stays on the strip.
  EXPECT_EQ(vm->narrowFocus(), 0);
  // The strip comes right after the last action, so its place equals the number of actions.
  const int strip = vm->narrowActionCount();
  while (vm->narrowFocus() < strip) key(Qt::Key_Down);
  key(Qt::Key_Left);
  EXPECT_EQ(vm->narrowSeasonIndex(), 0);
  key(Qt::Key_Right);
  EXPECT_EQ(vm->narrowSeasonIndex(), 1);
  EXPECT_EQ(vm->narrowFocus(), strip);
  EXPECT_EQ(vm->narrowRows().front().id, 40025);
  key(Qt::Key_Right);  // the last: nothing, still handled
  EXPECT_EQ(vm->narrowSeasonIndex(), 1);
  EXPECT_EQ(focus(), QStringLiteral("seriesNarrowPage"));
  // Back to season 1, which holds the episode under way.
  key(Qt::Key_Left);
  // The third row resumes from its place; the list is the season.
  key(Qt::Key_Down);
  // The first Down leaves the strip for the first row, and two more reach the third, index 2:
  // episode 40003.
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return session->router().top().path == "/vod-player"; }, 4000));
  const auto& playing = session->container().read(frame::vodPlaybackSessionProvider);
  ASSERT_TRUE(playing);
  EXPECT_EQ(playing->stream.streamId, 40003);
  EXPECT_EQ(playing->startPositionSecs, 1350);
  // The playlist is the selected season, as it is when playing from the wide layouts.
  EXPECT_EQ(playing->browsePlaylist.size(), 12U);
  session->router().pop();
  QStringList warnings = scene->warnings();
  warnings.removeIf([](const QString& w) { return w.contains(QLatin1String("missing.png")); });
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace tarvio::vod
