#include "vod/vod_player_screen_view_model.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "catalogue/intro_catalog_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "data/config/operator_settings.h"
#include "data/local/intro_catalog_dao.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/offline_play_path_slot.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "launched.h"
#include "playback/controllers/vod_player_controller.h"
#include "support/coro/blocking_wait.h"
#include "support/log_capture.h"
#include "ui/keys/player_back_guard.h"
#include "vod_player_screen_fixture.h"

namespace tarvio::vod {
namespace {

using namespace std::chrono_literals;
using frame::test::FrameFixture;
using playback::testing::FakePlayerScript;
using playback::testing::launch;
using support::blockingWait;

constexpr std::int64_t kEpisodeMs = 1'500'000;

// The player screen on the loopback panel's catalogue, a temporary database and scripted
// players on a manual timeline. Every title plays from a local file the downloads slot gives.
class VodPlayerScreenTest : public test::VodPlayerScreenFixture {
 protected:
  void SetUp() override {
    ui::PlayerBackGuard::setClockForTesting(&timeline);
    localFile = dir.filePath("title.mp4");
    std::ofstream(localFile.toStdString()) << "media";
    players.script = [this](const QString&) { return script; };
    auto slot = [this](data::VodStream) -> QCoro::Task<std::optional<QString>> {
      co_return offlinePath;
    };
    test::VodScreenSession::Options options;
    options.overrides = {
        frame::offlinePlayPathSlotProvider.overrideWithValue(frame::OfflinePlayPathSlot(slot)),
        // The skip-intro windows over the test's own database; no catalogue host is named.
        frame::introCatalogRepositoryProvider.overrideWith([](support::state::Ref& ref) {
          return std::make_shared<catalogue::IntroCatalogRepository>(
              *ref.watch(frame::databaseHelperProvider), data::OperatorSettings{});
        }),
    };
    ASSERT_TRUE(startSession(std::move(options)));
    offlinePath = localFile;
    setOverlayTimeout(data::OverlayTimeout::sec5);
  }

  void TearDown() override {
    screen.reset();
    windDown(100);
    ui::PlayerBackGuard::setClockForTesting(nullptr);
  }

  void setOverlayTimeout(data::OverlayTimeout timeout) {
    blockingWait(c().notifier(frame::appPreferencesProvider).setOverlayTimeout(timeout));
  }

  data::VodStream movie(int index = 0) const {
    const auto& m =
        session->fixture().panel.catalogue().movies().at(static_cast<std::size_t>(index));
    data::VodStream s;
    s.streamId = m.streamId;
    s.name = m.name;
    s.containerExtension = m.extension;
    return s;
  }

  // The panel's first series, its episodes in order (season 1 first).
  std::vector<data::SeriesEpisode> episodes() {
    const auto& series = session->fixture().panel.catalogue().series().front();
    const auto info = blockingWait(c().future(frame::seriesInfoProvider(series.seriesId)));
    return info.orderedEpisodes(series.seriesId, series.name);
  }

  void storeMovie(data::VodStream stream, std::int64_t startSecs = 0) {
    frame::VodPlaybackRequest request;
    request.startPositionSecs = startSecs;
    frame::setVodPlaybackSession(c(), std::move(stream), std::move(request));
  }

  void storeEpisode(const data::SeriesEpisode& episode, std::optional<data::SeriesEpisode> next,
                    std::int64_t startSecs = 0, std::vector<data::VodStream> playlist = {},
                    int index = 0) {
    frame::EpisodePlaybackRequest request;
    request.startPositionSecs = startSecs;
    request.nextEpisode = std::move(next);
    request.browsePlaylist = std::move(playlist);
    request.browsePlaylistIndex = index;
    frame::setEpisodePlaybackSession(c(), episode, frame::seriesEpisodeToVodStream(episode),
                                     std::move(request));
  }

  // Opens the player on the stored session and waits until its player plays.
  void open() {
    session->router().push("/vod-player");
    VodPlayerScreenViewModel::Options options;
    options.runtime = timeline.runtime(players.factory());
    options.runtime.gate = &gate;
    options.afterFrame = [](std::function<void()> action) { action(); };
    screen = std::make_unique<VodPlayerScreenViewModel>(c(), std::move(options));
    QObject::connect(screen.get(), &VodPlayerScreenViewModel::focusControlsRequested,
                     [this] { ++controlsFocusRequests; });
    QObject::connect(screen.get(), &VodPlayerScreenViewModel::focusAutoNextRequested,
                     [this] { ++autoNextFocusRequests; });
    screen->start();
    waitUntil([&] { return !screen->starting(); });
    ASSERT_FALSE(screen->starting());
  }

  void waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
    QElapsedTimer real;
    real.start();
    for (auto spent = 0ms; !done() && spent < limit && real.elapsed() < 20000; spent += 50ms) {
      advance(50ms);
    }
  }

  std::int64_t positionMs() const {
    return screen->controller()->player()->value().position.count();
  }

  void seekTo(std::int64_t ms) {
    screen->controls()->seekToValue(static_cast<double>(ms));
    advance(20ms);
  }

  std::optional<frame::VodPlaybackSession> stored() {
    return c().read(frame::vodPlaybackSessionProvider);
  }

  // A key as the window gives it; a release is given out once the pair gap has passed.
  void press(int key, bool autoRepeat = false) {
    screen->keyEvent(true, key, 0, autoRepeat);
    advance(10ms);
  }
  void release(int key) {
    screen->keyEvent(false, key, 0, false);
    advance(50ms);
  }
  // OK released at `sinceOpenMs` after the screen opened.
  bool okReleasedAt(std::int64_t sinceOpenMs) {
    ui::KeyStroke stroke;
    stroke.key = Qt::Key_Return;
    stroke.phase = ui::KeyPhase::release;
    stroke.atMs = screen->openedAtMs() + sinceOpenMs;
    return screen->handleStroke(stroke);
  }

  // The series of `all` cached with a TMDB id, and the stored intro catalogue with a window for
  // the first episode's season (5 to 60 s) and one of the second episode's own (20 to 85 s).
  void storeIntroCatalogue(const std::vector<data::SeriesEpisode>& all) {
    const std::int64_t seriesId = all[0].seriesId;
    // The series' category listed, so the series is in the cache.
    const auto& listed = session->fixture().panel.catalogue().series().front();
    for (const auto& category : c().notifier(frame::seriesCategoriesProvider).state().categories) {
      if (category.categoryId == listed.categoryId) {
        blockingWait(c().notifier(frame::seriesListProvider).selectCategory(category));
      }
    }
    auto series = c().read(frame::seriesRepositoryProvider);
    std::vector<std::int64_t> ids{seriesId};
    ASSERT_TRUE(FrameFixture::waitFor(
        [&] { return !blockingWait(series->getCachedSeriesByIds(ids)).empty(); }, 8000));
    // The cached series carries a TMDB id; the stored catalogue has a window for its season and
    // one of the second episode's own.
    auto db = blockingWait(session->fixture().database->database());
    db->execute("UPDATE cache_series_items SET tmdb = '1399' WHERE series_id = ?", seriesId);
    data::IntroCatalogDao markers(*session->fixture().database);
    blockingWait(markers.replaceAll(
        4, {{.tmdbId = 1399, .season = all[0].seasonNumber, .introStartSec = 5, .introEndSec = 60},
            {.tmdbId = 1399,
             .season = all[1].seasonNumber,
             .episodeNum = all[1].episodeNumber,
             .introStartSec = 20,
             .introEndSec = 85}}));
  }

  void storeMovies(std::vector<data::VodStream> playlist, int index) {
    frame::VodPlaybackRequest request;
    const data::VodStream playing = playlist.empty() ? movie() : playlist.at(std::size_t(index));
    request.browsePlaylist = std::move(playlist);
    request.browsePlaylistIndex = index;
    frame::setVodPlaybackSession(c(), playing, std::move(request));
  }

  QTemporaryDir dir;
  QString localFile;
  std::optional<QString> offlinePath;
  FakePlayerScript script = [] {
    FakePlayerScript s;
    s.durationMs = kEpisodeMs;
    return s;
  }();
  std::unique_ptr<VodPlayerScreenViewModel> screen;
  int controlsFocusRequests = 0;
  int autoNextFocusRequests = 0;
};

TEST_F(VodPlayerScreenTest, TheStartPlaysTheLocalFileAtTheSavedPositionAndShowsTheControls) {
  offlinePath = localFile;
  storeMovie(movie(), 42);
  open();
  ASSERT_TRUE(screen->controller());
  EXPECT_TRUE(screen->ready());
  EXPECT_EQ(players.opened.size(), 1u);
  EXPECT_TRUE(players.opened.front()->uri.endsWith(QStringLiteral("title.mp4")));
  EXPECT_TRUE(players.opened.front()->calls.contains(QStringLiteral("seek 42000")));
  EXPECT_TRUE(screen->overlayVisible());
  EXPECT_TRUE(screen->controlsShown());
  EXPECT_GE(controlsFocusRequests, 1);
  EXPECT_EQ(screen->videoState(), VodPlayerScreenViewModel::VideoLayer::Video);
  // The start waited for the other players, then 200 ms, before the player was made.
  EXPECT_GE(players.opened.front()->openedAt - screen->openedAtMs(), 200);
  EXPECT_EQ(screen->routeBadgeRequests(), 1);
}

TEST_F(VodPlayerScreenTest, TheOverlayHidesAfterItsTimeOutAndEveryRevealRestartsIt) {
  struct Case {
    data::OverlayTimeout timeout;
    std::optional<std::chrono::milliseconds> hidesAfter;
  };
  const Case cases[] = {
      {data::OverlayTimeout::sec3, 3s},
      {data::OverlayTimeout::sec5, 5s},
      {data::OverlayTimeout::sec10, 10s},
      {data::OverlayTimeout::never, std::nullopt},
  };
  storeMovie(movie());
  for (const auto& row : cases) {
    SCOPED_TRACE(static_cast<int>(row.timeout));
    setOverlayTimeout(row.timeout);
    if (!screen) open();
    screen->revealOverlay();
    const auto limit = row.hidesAfter.value_or(60s);
    advance(limit - 500ms);
    EXPECT_TRUE(screen->overlayVisible());
    // A reveal near the end starts the whole time again.
    screen->revealOverlay();
    advance(limit - 500ms);
    EXPECT_TRUE(screen->overlayVisible());
    advance(700ms);
    EXPECT_EQ(screen->overlayVisible(), !row.hidesAfter.has_value());
  }
}

TEST_F(VodPlayerScreenTest, BackPressesCloserThan280MsActOnce) {
  struct Case {
    std::chrono::milliseconds gap;
    bool exits;
  };
  for (const Case row : {Case{200ms, false}, Case{300ms, true}}) {
    SCOPED_TRACE(row.gap.count());
    screen.reset();
    storeMovie(movie());
    setOverlayTimeout(data::OverlayTimeout::never);
    open();
    ASSERT_TRUE(screen->overlayVisible());
    screen->back();
    advance(row.gap);
    EXPECT_FALSE(screen->overlayVisible());
    screen->back();
    advance(20ms);
    EXPECT_EQ(screen->exiting(), row.exits);
  }
}

TEST_F(VodPlayerScreenTest, BackClosesTheListThenCancelsTheCountdownThenHidesTheOverlayThenLeaves) {
  const auto all = episodes();
  ASSERT_GE(all.size(), 3u);
  std::vector<data::VodStream> playlist;
  for (const auto& e : all) playlist.push_back(frame::seriesEpisodeToVodStream(e));
  setOverlayTimeout(data::OverlayTimeout::never);
  storeEpisode(all[0], all[1], 0, playlist, 0);
  open();
  // The list open: Back closes it and shows the overlay.
  screen->openLandscapeBrowse();
  ASSERT_TRUE(screen->landscapeBrowseOpen());
  screen->back();
  advance(300ms);
  EXPECT_FALSE(screen->landscapeBrowseOpen());
  EXPECT_TRUE(screen->overlayVisible());
  // The countdown: Back cancels it and keeps the overlay.
  seekTo(kEpisodeMs - 12'000);
  ASSERT_TRUE(screen->countdownActive());
  screen->back();
  advance(300ms);
  EXPECT_FALSE(screen->countdownActive());
  EXPECT_TRUE(screen->overlayVisible());
  // Then the overlay, then the exit with the route popped.
  screen->back();
  advance(300ms);
  EXPECT_FALSE(screen->overlayVisible());
  EXPECT_EQ(session->router().location(), "/vod-player");
  screen->back();
  waitUntil([&] { return session->router().location() != "/vod-player"; }, 5s);
  EXPECT_TRUE(screen->exiting());
  EXPECT_NE(session->router().location(), "/vod-player");
  EXPECT_EQ(players.alive(), 0);
}

TEST_F(VodPlayerScreenTest, OnlyAnEpisodeWithANextOneCountsDownInItsLastSeconds) {
  const auto all = episodes();
  struct Case {
    const char* name;
    bool episode;
    bool withNext;
    bool countsDown;
  };
  const Case cases[] = {
      {"movie", false, false, false},
      {"episode without a next one", true, false, false},
      {"episode with a next one", true, true, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    screen.reset();
    if (row.episode) {
      storeEpisode(all[0], row.withNext ? std::optional(all[1]) : std::nullopt);
    } else {
      storeMovie(movie());
    }
    open();
    seekTo(kEpisodeMs - 12'000);
    EXPECT_EQ(screen->countdownActive(), row.countsDown);
    if (row.countsDown) {
      EXPECT_EQ(screen->countdownSeconds(), 10);
      EXPECT_EQ(autoNextFocusRequests, 1);
      EXPECT_FALSE(screen->controlsShown());
    }
    EXPECT_EQ(screen->controls()->nextEpisodeShown(), row.withNext);
  }
}

TEST_F(VodPlayerScreenTest, TheCountdownStartsTheNextEpisodeFromItsBeginningTenSecondsLater) {
  const auto all = episodes();
  storeEpisode(all[0], all[1], 100);
  open();
  const auto first = players.opened.back();
  seekTo(kEpisodeMs - 12'000);
  ASSERT_TRUE(screen->countdownActive());
  // Seeking back out of the window does not stop it.
  seekTo(60'000);
  advance(5s);
  EXPECT_TRUE(screen->countdownActive());
  EXPECT_EQ(screen->countdownSeconds(), 5);
  advance(4900ms);
  EXPECT_EQ(players.opened.size(), 1u);
  waitUntil([&] { return players.opened.size() == 2 && screen->ready(); }, 5s);
  ASSERT_EQ(players.opened.size(), 2u);
  // The old player was closed before the new one opened.
  ASSERT_TRUE(first->disposedAt);
  EXPECT_LE(*first->disposedAt, players.opened.back()->openedAt);
  EXPECT_FALSE(screen->countdownActive());
  EXPECT_FALSE(players.opened.back()->calls.join(' ').contains(QStringLiteral("seek")));
  const auto now = stored();
  ASSERT_TRUE(now && now->episode);
  EXPECT_EQ(now->episode->id, all[1].id);
  EXPECT_EQ(now->startPositionSecs, 0);
  ASSERT_TRUE(now->nextEpisode);
  EXPECT_EQ(now->nextEpisode->id, all[2].id);
}

TEST_F(VodPlayerScreenTest, ACancelledCountdownStartsAgainFromTenOnTheNextSeekIntoTheWindow) {
  const auto all = episodes();
  storeEpisode(all[0], all[1]);
  open();
  seekTo(kEpisodeMs - 12'000);
  advance(3s);
  ASSERT_EQ(screen->countdownSeconds(), 7);
  screen->cancelAutoNext();
  advance(3s);
  EXPECT_FALSE(screen->countdownActive());
  seekTo(kEpisodeMs - 14'000);
  EXPECT_TRUE(screen->countdownActive());
  EXPECT_EQ(screen->countdownSeconds(), 10);
}

TEST_F(VodPlayerScreenTest, PlainPlaybackIntoTheLastFifteenSecondsCountsDown) {
  const auto all = episodes();
  storeEpisode(all[0], all[1], kEpisodeMs / 1000 - 30);
  open();
  EXPECT_FALSE(screen->countdownActive());
  // No key, no seek: the position alone reaches the window.
  advance(16s);
  EXPECT_TRUE(screen->countdownActive());
}

TEST_F(VodPlayerScreenTest, TheNextEpisodeKeepsThePlayListIndexWhenItIsNotInTheList) {
  const auto all = episodes();
  const std::vector<data::VodStream> otherSeason{movie(0), movie(1), movie(2)};
  storeEpisode(all[0], all[1], 0, otherSeason, 2);
  open();
  auto next = launch(screen->playNextEpisode());
  waitUntil([&] { return next->done; }, 10s);
  const auto now = stored();
  ASSERT_TRUE(now && now->episode);
  EXPECT_EQ(now->episode->id, all[1].id);
  EXPECT_EQ(now->browsePlaylistIndex, 2);
}

TEST_F(VodPlayerScreenTest, TheLastEpisodeHasNoNextOneAndNoNextEpisodeButton) {
  const auto all = episodes();
  storeEpisode(all[all.size() - 2], all.back());
  open();
  auto next = launch(screen->playNextEpisode());
  waitUntil([&] { return next->done; }, 10s);
  const auto now = stored();
  ASSERT_TRUE(now && now->episode);
  EXPECT_EQ(now->episode->id, all.back().id);
  EXPECT_FALSE(now->nextEpisode);
  EXPECT_FALSE(screen->controls()->nextEpisodeShown());
  seekTo(kEpisodeMs - 12'000);
  EXPECT_FALSE(screen->countdownActive());
}

TEST_F(VodPlayerScreenTest, AStopThatHangsStillLeavesAfterTwoSecondsAndRestartsAfterThree) {
  script.disposeTakesMs = 10'000;
  const auto all = episodes();
  storeEpisode(all[0], all[1]);
  open();
  const std::int64_t before = timeline.nowMs();
  const auto first = screen->controller();
  auto restart = launch(screen->restartVodPlaybackAfterSessionChange());
  waitUntil([&] { return screen->controller() != nullptr; }, 10s);
  ASSERT_TRUE(screen->controller());
  EXPECT_NE(screen->controller(), first);
  // The new controller came after the 3 s cut and the start's 200 ms wait.
  const std::int64_t restartedAfter = timeline.nowMs() - before;
  EXPECT_GE(restartedAfter, 3200);
  EXPECT_LT(restartedAfter, 3600);
  // Its player opens once the factory has released the hung one.
  waitUntil([&] { return restart->done; }, 20s);
  ASSERT_TRUE(restart->done);

  screen->revealOverlay();
  const std::int64_t exitAt = timeline.nowMs();
  auto exit = launch(screen->exitPlayback());
  waitUntil([&] { return exit->done; }, 10s);
  ASSERT_TRUE(exit->done);
  EXPECT_GE(timeline.nowMs() - exitAt, 2000);
  EXPECT_LT(timeline.nowMs() - exitAt, 2600);
  EXPECT_NE(session->router().location(), "/vod-player");
}

TEST_F(VodPlayerScreenTest, TheExitKeepsThePositionReached) {
  const data::VodStream title = movie();
  storeMovie(title, 30);
  open();
  advance(20s);
  auto exit = launch(screen->exitPlayback());
  waitUntil([&] { return exit->done; }, 5s);
  auto repository = c().read(frame::vodRepositoryProvider);
  const auto saved = blockingWait(repository->getContinueProgress(title.streamId));
  ASSERT_TRUE(saved);
  EXPECT_NEAR(static_cast<double>(saved->positionSecs), 50.0, 1.0);
}

TEST_F(VodPlayerScreenTest, AnEpisodeOfASeriesWithoutATmdbIdHasNoIntroWindow) {
  const auto all = episodes();
  storeEpisode(all[0], all[1]);
  open();
  advance(500ms);
  EXPECT_FALSE(screen->introWindow());
}

TEST_F(VodPlayerScreenTest, AnEpisodeOfASeriesWithATmdbIdTakesItsWindowFromTheIntroCatalogue) {
  const auto all = episodes();
  ASSERT_GE(all.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(storeIntroCatalogue(all));
  struct Case {
    std::size_t episode;
    data::IntroWindow window;
  };
  for (const Case row : {Case{0, {5, 60}}, Case{1, {20, 85}}}) {
    SCOPED_TRACE(row.episode);
    screen.reset();
    storeEpisode(all[row.episode], all[row.episode + 1 < all.size() ? row.episode + 1 : 0]);
    open();
    waitUntil([&] { return screen->introWindow().has_value(); }, 5s);
    EXPECT_EQ(screen->introWindow(), row.window);
    EXPECT_FALSE(screen->introSkipped());
  }
}

TEST_F(VodPlayerScreenTest, SkipIntroShowsWithinTheCataloguesWindowJumpsToItsEndAndStaysGone) {
  const auto all = episodes();
  ASSERT_GE(all.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(storeIntroCatalogue(all));
  storeEpisode(all[0], all[1]);
  open();
  waitUntil([&] { return screen->introWindow().has_value(); }, 5s);
  ASSERT_EQ(screen->introWindow(), (data::IntroWindow{5, 60}));
  struct Case {
    std::int64_t atMs;
    bool shown;
  };
  // From its start second up to, not including, its end second.
  for (const Case row : {Case{4'000, false}, Case{5'000, true}, Case{59'500, true},
                         Case{60'000, false}, Case{30'000, true}}) {
    SCOPED_TRACE(row.atMs);
    seekTo(row.atMs);
    EXPECT_EQ(screen->skipIntroShown(), row.shown);
  }
  screen->skipIntroNow();
  advance(50ms);
  EXPECT_GE(positionMs(), 60'000);
  EXPECT_TRUE(screen->introSkipped());
  EXPECT_FALSE(screen->skipIntroShown());
  // Once per window: back inside it, the button stays away.
  seekTo(10'000);
  EXPECT_FALSE(screen->skipIntroShown());
}

TEST_F(VodPlayerScreenTest, WithoutASavedFileTheTitleAnsweringNothingEndsInTheErrorAndBackLeaves) {
  offlinePath.reset();
  script.errorText = QStringLiteral("HTTP 404");
  storeMovie(movie());
  open();
  EXPECT_FALSE(players.opened.empty());
  EXPECT_FALSE(players.opened.front()->uri.endsWith(QStringLiteral("title.mp4")));
  EXPECT_EQ(screen->videoState(), VodPlayerScreenViewModel::VideoLayer::Error);
  EXPECT_FALSE(screen->errorText().isEmpty());
  screen->back();
  advance(300ms);
  screen->back();
  waitUntil([&] { return session->router().location() != "/vod-player"; }, 5s);
  EXPECT_NE(session->router().location(), "/vod-player");
}

TEST_F(VodPlayerScreenTest, AChoiceInThePlayListPlaysThatItemAndThePlayingOneOnlyCloses) {
  const std::vector<data::VodStream> playlist{movie(0), movie(1), movie(2)};
  frame::VodPlaybackRequest request;
  request.browsePlaylist = playlist;
  request.browsePlaylistIndex = 0;
  frame::setVodPlaybackSession(c(), playlist[0], request);
  open();
  screen->openLandscapeBrowse();
  ASSERT_TRUE(screen->landscapeBrowseOpen());
  screen->landscapePanel()->select(0);
  advance(100ms);
  EXPECT_FALSE(screen->landscapeBrowseOpen());
  EXPECT_EQ(players.opened.size(), 1u);
  screen->openLandscapeBrowse();
  screen->landscapePanel()->select(2);
  waitUntil([&] { return players.opened.size() == 2 && screen->ready(); }, 5s);
  EXPECT_EQ(stored()->stream.streamId, playlist[2].streamId);
  EXPECT_EQ(stored()->browsePlaylistIndex, 2);
}

TEST_F(VodPlayerScreenTest, UnreadableSeriesInformationGivesTheNextEpisodeNoNextOne) {
  // The episodes as the panel lists them, without asking it for the series information.
  const auto& series = session->fixture().panel.catalogue().series().front();
  std::vector<data::SeriesEpisode> listed;
  for (const auto& e : series.episodes) {
    data::SeriesEpisode episode;
    episode.id = e.id;
    episode.episodeNumber = e.episodeNum;
    episode.seasonNumber = e.season;
    episode.title = e.title;
    episode.containerExtension = e.extension;
    episode.seriesId = series.seriesId;
    episode.seriesName = series.name;
    listed.push_back(episode);
  }
  ASSERT_GE(listed.size(), 3u);
  session->fixture().panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500),
                                    "get_series_info");
  storeEpisode(listed[0], listed[1]);
  open();
  auto next = launch(screen->playNextEpisode());
  waitUntil([&] { return next->done; }, 20s);
  ASSERT_TRUE(next->done);
  const auto now = stored();
  ASSERT_TRUE(now && now->episode);
  EXPECT_EQ(now->episode->id, listed[1].id);
  EXPECT_FALSE(now->nextEpisode);
  EXPECT_FALSE(now->autoPlayNext);
  waitUntil([&] { return screen->ready(); }, 5s);
  seekTo(kEpisodeMs - 12'000);
  EXPECT_FALSE(screen->countdownActive());
}

TEST_F(VodPlayerScreenTest, ASavedFileThatIsGonePlaysTheStreamInstead) {
  offlinePath = dir.filePath(QStringLiteral("removed.mp4"));
  storeMovie(movie());
  open();
  ASSERT_FALSE(players.opened.empty());
  EXPECT_TRUE(players.opened.front()->uri.startsWith(QStringLiteral("http://127.0.0.1")))
      << players.opened.front()->uri.toStdString();
  EXPECT_TRUE(screen->ready());
}

TEST_F(VodPlayerScreenTest, ArrowsSeekTenOnThePressSixtyOnEachRepeatAndNeverBeforeTheStart) {
  storeMovie(movie(), 600);
  open();
  // Paused, so the positions read are the seeks' targets.
  blockingWait(screen->controller()->togglePlayPause());
  const std::int64_t start = positionMs();
  press(Qt::Key_Right);
  EXPECT_EQ(positionMs(), start + 10'000);
  // X11's held key: a release and a press of the same key inside the pair gap.
  screen->keyEvent(false, Qt::Key_Right, 0, false);
  press(Qt::Key_Right);
  EXPECT_EQ(positionMs(), start + 70'000);
  press(Qt::Key_Right, true);
  EXPECT_EQ(positionMs(), start + 130'000);
  release(Qt::Key_Right);
  press(Qt::Key_Left);
  EXPECT_EQ(positionMs(), start + 120'000);
  release(Qt::Key_Left);
  seekTo(5'000);
  press(Qt::Key_Left);
  EXPECT_EQ(positionMs(), 0);
  release(Qt::Key_Left);
}

TEST_F(VodPlayerScreenTest, OkActsOnItsReleaseAfterTheGuardAndLeavesAFocusedControlToAct) {
  storeMovie(movie());
  open();
  ASSERT_TRUE(screen->overlayVisible());
  screen->back();
  advance(10ms);
  ASSERT_FALSE(screen->overlayVisible());
  EXPECT_TRUE(okReleasedAt(899)) << "swallowed";
  EXPECT_FALSE(screen->overlayVisible());
  EXPECT_TRUE(okReleasedAt(901));
  EXPECT_TRUE(screen->overlayVisible());
  // Shown, the screen's own node focused: OK hides it.
  EXPECT_TRUE(okReleasedAt(1500));
  EXPECT_FALSE(screen->overlayVisible());
  screen->revealOverlay();
  screen->setControlsHaveFocus(true);
  EXPECT_FALSE(okReleasedAt(1600)) << "the focused control acted on the press";
  EXPECT_TRUE(screen->overlayVisible());
  // A press of OK alone does nothing with the overlay hidden.
  screen->setControlsHaveFocus(false);
  EXPECT_TRUE(okReleasedAt(1700));
  EXPECT_FALSE(screen->handleKey(Qt::Key_Return, 0));
  EXPECT_FALSE(screen->overlayVisible());
}

TEST_F(VodPlayerScreenTest, ThePromptsArrowsMoveFocusWhileTheMediaKeysStillSeek) {
  const auto all = episodes();
  storeEpisode(all[0], all[1]);
  open();
  seekTo(kEpisodeMs - 12'000);
  ASSERT_TRUE(screen->countdownActive());
  blockingWait(screen->controller()->togglePlayPause());
  const std::int64_t at = positionMs();
  EXPECT_FALSE(screen->handleKey(Qt::Key_Left, 0));
  EXPECT_FALSE(screen->handleKey(Qt::Key_Right, 0));
  EXPECT_EQ(positionMs(), at);
  EXPECT_TRUE(screen->handleKey(Qt::Key_AudioRewind, 0));
  advance(20ms);
  EXPECT_EQ(positionMs(), at - 10'000);
}

TEST_F(VodPlayerScreenTest, TheSpeedCyclesFromTwoToAHalfAndIsStoredOnlyWhenSignedIn) {
  data::TvExperienceSettings settings = c().read(frame::tvSettingsProvider).settings;
  settings.playbackSpeed = 1.1;
  blockingWait(c().notifier(frame::tvSettingsProvider).update(settings));
  storeMovie(movie());
  open();
  EXPECT_EQ(screen->speedLabel(), "1.1x");
  const double expected[] = {0.5, 1.0, 1.25, 1.5, 2.0, 0.5};
  const char* labels[] = {"0.5x", "1.0x", "1.25x", "1.5x", "2.0x", "0.5x"};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    blockingWait(screen->cycleSpeed());
    EXPECT_EQ(screen->controller()->playbackSpeed(), expected[i]);
    EXPECT_EQ(screen->speedLabel(), labels[i]);
    EXPECT_EQ(c().read(frame::tvSettingsProvider).settings.playbackSpeed, expected[i]);
  }
  blockingWait(c().notifier(frame::authProvider).logout());
  advance(100ms);
  const double signedOut = c().read(frame::tvSettingsProvider).settings.playbackSpeed;
  blockingWait(screen->cycleSpeed());
  blockingWait(screen->cycleSpeed());
  EXPECT_EQ(screen->controller()->playbackSpeed(), 1.25);
  EXPECT_EQ(c().read(frame::tvSettingsProvider).settings.playbackSpeed, signedOut) << "not stored";
}

TEST_F(VodPlayerScreenTest, NextEpisodeShowsFromTwoMinutesBeforeTheEndOfAKnownDuration) {
  const auto all = episodes();
  storeEpisode(all[0], all[1]);
  open();
  seekTo(kEpisodeMs - 121'000);
  EXPECT_FALSE(screen->nextEpisodeButtonShown());
  seekTo(kEpisodeMs - 120'000);
  EXPECT_TRUE(screen->nextEpisodeButtonShown());
  screen.reset();
  timeline.settle();
  script.durationMs = 0;
  storeEpisode(all[0], all[1]);
  open();
  EXPECT_FALSE(screen->nextEpisodeButtonShown()) << "unknown duration";
}

TEST_F(VodPlayerScreenTest, EmptyAndOneItemPlayListsOfferNoNeighboursAndOnlyTheQuickList) {
  struct Case {
    const char* name;
    std::size_t items;
    bool quickList;
  };
  const Case cases[] = {{"empty", 0, false}, {"one item", 1, true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    screen.reset();
    std::vector<data::VodStream> playlist;
    for (std::size_t i = 0; i < row.items; ++i) playlist.push_back(movie(static_cast<int>(i)));
    storeMovies(playlist, 0);
    open();
    const std::size_t opened = players.opened.size();
    EXPECT_FALSE(screen->canPlayNextItem());
    EXPECT_FALSE(screen->canPlayPreviousItem());
    screen->openLandscapeBrowse();
    EXPECT_FALSE(screen->landscapeBrowseOpen());
    screen->openQuickList();
    EXPECT_EQ(screen->quickListOpen(), row.quickList);
    screen->playNextItemNow();
    screen->playPreviousItemNow();
    advance(300ms);
    EXPECT_EQ(players.opened.size(), opened);
  }
}

TEST_F(VodPlayerScreenTest, PreviousOfAnEpisodeAsksTheSeriesAcrossSeasonsOrPlaysTheListItemBefore) {
  const auto all = episodes();
  const auto secondSeason =
      std::find_if(all.begin(), all.end(), [](const auto& e) { return e.seasonNumber == 2; });
  ASSERT_NE(secondSeason, all.end());
  const auto& lastOfFirst = *(secondSeason - 1);
  storeEpisode(*secondSeason, std::nullopt);
  open();
  EXPECT_TRUE(screen->canPlayPreviousItem()) << "an episode always has the control";
  screen->playPreviousItemNow();
  waitUntil([&] { return players.opened.size() == 2 && screen->ready(); }, 5s);
  ASSERT_TRUE(stored()->episode);
  EXPECT_EQ(stored()->episode->id, lastOfFirst.id);
  ASSERT_TRUE(stored()->nextEpisode);
  EXPECT_EQ(stored()->nextEpisode->id, secondSeason->id);

  screen.reset();
  timeline.settle();
  storeEpisode(all[0], all[1]);
  open();
  const std::size_t opened = players.opened.size();
  screen->playPreviousItemNow();
  advance(300ms);
  EXPECT_EQ(stored()->episode->id, all[0].id) << "the first episode has none before it";
  EXPECT_EQ(players.opened.size(), opened);

  screen.reset();
  timeline.settle();
  std::vector<data::VodStream> playlist;
  for (std::size_t i = 0; i < 3; ++i) playlist.push_back(frame::seriesEpisodeToVodStream(all[i]));
  storeEpisode(all[2], std::nullopt, 0, playlist, 2);
  open();
  const std::size_t before = players.opened.size();
  screen->playPreviousItemNow();
  waitUntil([&] { return players.opened.size() == before + 1 && screen->ready(); }, 5s);
  EXPECT_EQ(stored()->stream.streamId, playlist[1].streamId);
  EXPECT_EQ(stored()->browsePlaylistIndex, 1);
  EXPECT_FALSE(stored()->episode) << "played as a movie";
}

TEST_F(VodPlayerScreenTest, TheCompactLayoutItsSwipeAndTheirThresholds) {
  storeMovies({movie(0), movie(1), movie(2)}, 1);
  open();
  screen->setViewWidth(900);
  EXPECT_FALSE(screen->compact());
  EXPECT_FALSE(screen->swipeEnabled());
  screen->setViewWidth(899);
  screen->setViewHeight(500);
  EXPECT_TRUE(screen->compact());
  EXPECT_TRUE(screen->swipeEnabled());
  EXPECT_TRUE(screen->pullRevealEnabled());
  EXPECT_FALSE(screen->touchLayerEnabled()) << "the overlay shows";
  screen->swipeEnded(-79);
  advance(300ms);
  EXPECT_EQ(players.opened.size(), 1u);
  screen->swipeEnded(-80);
  waitUntil([&] { return players.opened.size() == 2 && screen->ready(); }, 5s);
  EXPECT_EQ(stored()->browsePlaylistIndex, 2);
  screen->swipeEnded(79);
  advance(300ms);
  EXPECT_EQ(stored()->browsePlaylistIndex, 2);
  screen->swipeEnded(80);
  waitUntil([&] { return players.opened.size() == 3 && screen->ready(); }, 5s);
  EXPECT_EQ(stored()->browsePlaylistIndex, 1);
}

TEST_F(VodPlayerScreenTest, AnotherMovieOfTheListPassesTheParentalGateAndARefusalPlaysOn) {
  screen.reset();
  session.reset();
  std::vector<std::string> asked;
  frame::AdultAccessGate refusing = [&asked](support::state::ProviderContainer&, std::string label,
                                             bool isAdult, std::optional<std::string>,
                                             frame::GateCaller) -> QCoro::Task<bool> {
    asked.push_back(label);
    co_return !isAdult;
  };
  test::VodScreenSession::Options options;
  options.overrides = {frame::adultAccessGateProvider.overrideWithValue(refusing)};
  session = std::make_unique<test::VodScreenSession>(std::move(options));
  ASSERT_TRUE(session->ready());
  offlinePath.reset();
  data::VodStream adult = movie(1);
  adult.isAdult = true;
  storeMovies({movie(0), adult, movie(2)}, 0);
  open();
  screen->playNextItemNow();
  advance(300ms);
  EXPECT_EQ(asked, std::vector<std::string>{"vod_play:" + std::to_string(adult.streamId)});
  EXPECT_EQ(stored()->stream.streamId, movie(0).streamId) << "A plays on";
  EXPECT_EQ(players.opened.size(), 1u);
  EXPECT_FALSE(screen->landscapeBrowseOpen());
  // The item after it passes.
  screen->selectListItem(2);
  waitUntil([&] { return players.opened.size() == 2 && screen->ready(); }, 5s);
  EXPECT_EQ(stored()->stream.streamId, movie(2).streamId);
}

TEST_F(VodPlayerScreenTest, NoTextShownOrLoggedCarriesTheAccountsUserNameOrPassword) {
  const std::string user = panel::test::kUser;
  const std::string password = panel::test::kPassword;
  const std::string address =
      "http://" + user + ":" + password + "@127.0.0.1/movie/" + user + "/" + password + "/1.mkv";
  struct Case {
    const char* name;
    bool fails;
  };
  for (const Case row : {Case{"playing", false}, Case{"failed", true}}) {
    SCOPED_TRACE(row.name);
    screen.reset();
    timeline.settle();
    offlinePath.reset();
    script.errorText.reset();
    if (row.fails) script.errorText = QString::fromStdString("open failed: " + address);
    data::VodStream stream = movie();
    stream.name = "Film " + user + " " + password + " " + address;
    storeMovie(stream);
    tarvio::test::LogCapture log;
    open();
    waitUntil([&] { return row.fails ? !screen->errorText().isEmpty() : screen->ready(); }, 10s);
    const QStringList shown{screen->title(), screen->errorText(), screen->controls()->infoText(),
                            log.text()};
    for (const QString& text : shown) {
      EXPECT_FALSE(text.contains(QString::fromStdString(password))) << qPrintable(text);
      EXPECT_FALSE(text.contains(QString::fromStdString(" " + user + " "))) << qPrintable(text);
      EXPECT_FALSE(text.contains(QString::fromStdString("/" + user + "/"))) << qPrintable(text);
    }
    EXPECT_TRUE(screen->title().startsWith(QStringLiteral("Film ***")));
    EXPECT_EQ(screen->errorText().isEmpty(), !row.fails);
  }
}

}  // namespace
}  // namespace tarvio::vod
