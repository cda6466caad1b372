// Real pixels under Xvfb: the movie player over real libmpv players on the loopback media
// server's solid-colour titles, so the centre pixel tells which episode is on screen.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "playback/global_playback_gate.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/quick/solid_colour_pixels.h"
#include "support/router/router.h"
#include "test_panel/media/media_server.h"
#include "vod/vod_player_screen_view_model.h"

namespace tarvio::vod {
namespace {

using support::blockingWait;
using test_panel::MediaServer;

constexpr int kWaitMs = 30000;

class VodPlayerScreenPixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::SolidColourPixels::setUpSuite(); }
  static void TearDownTestSuite() { test::SolidColourPixels::tearDownSuite(); }

  void SetUp() override {
    ASSERT_TRUE(test::SolidColourPixels::setUpTest());
    server = std::make_unique<MediaServer>(test::SolidColourPixels::media());
    server->setVodRoutes({.solidColour = true});
    fixture.panel.setStreamServer(server->url(""));
    router = std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/");
    container = std::make_unique<support::state::ProviderContainer>(fixture.overrides({
        frame::appRouterProvider.overrideWithValue(router),
        frame::overlayTimeoutProvider.overrideWithValue(data::OverlayTimeout::never),
    }));
    ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                                 .loginFromResolvedCredentials(fixture.credentials())));
    const auto& series = fixture.panel.catalogue().series().front();
    const auto info = blockingWait(container->future(frame::seriesInfoProvider(series.seriesId)));
    episodes = info.orderedEpisodes(series.seriesId, series.name);
    ASSERT_GE(episodes.size(), 3u);
    ASSERT_NE(test::solidColourOf(episodes[0].id), test::solidColourOf(episodes[1].id));
    scope = std::make_unique<frame::ServiceScope>(*container);
    // The standard players and timers; the position saver's wait ends within the wind-down.
    VodPlayerScreenViewModel::setOptionsForTesting([] {
      VodPlayerScreenViewModel::Options options;
      options.progressInterval = std::chrono::milliseconds(1000);
      return options;
    });
    window = test::makeBlackWindow(640, 360);
    ASSERT_TRUE(test::waitForFrames(*window, 2));
  }

  void TearDown() override {
    root.reset();
    window.reset();
    // The start's later audio checks (up to about 6 s after it) wait on timers: they run out
    // before the process ends, or their suspended steps are reported as leaks.
    test::SolidColourPixels::stopPlayers(playback::GlobalPlaybackGate::instance(), 6500);
    VodPlayerScreenViewModel::setOptionsForTesting({});
    scope.reset();
    frame::test::FrameFixture::endAndSettle(container);
  }

  // The first episode, with the second as its next one, from `startSecs`.
  void openFirstEpisode(std::int64_t startSecs) {
    router->push("/vod-player");
    frame::EpisodePlaybackRequest request;
    request.startPositionSecs = startSecs;
    request.nextEpisode = episodes[1];
    frame::setEpisodePlaybackSession(*container, episodes[0],
                                     frame::seriesEpisodeToVodStream(episodes[0]), request);
    load();
  }

  // The panel's first movie, at its movie address.
  data::VodStream openFirstMovie() { return openMovie(0); }

  data::VodStream openMovie(std::size_t index) {
    const auto& m = fixture.panel.catalogue().movies().at(index);
    data::VodStream stream;
    stream.streamId = m.streamId;
    stream.name = m.name;
    stream.containerExtension = m.extension;
    router->push("/vod-player");
    frame::setVodPlaybackSession(*container, stream, frame::VodPlaybackRequest{});
    load();
    return stream;
  }

  void load() {
    engine = test::makeQmlEngine();
    QQmlComponent component(engine.get(),
                            QUrl(QStringLiteral("qrc:/Tarvio/Vod/VodPlayerScreen.qml")));
    ASSERT_FALSE(component.isError()) << qPrintable(component.errorString());
    root.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties(frame::test::servicesOf(*scope))));
    ASSERT_TRUE(root);
    root->setParentItem(window->contentItem());
    root->setSize(window->size());
    root->forceActiveFocus();
  }

  QColor pixelAt(int x, int y) { return window->grabWindow().pixelColor(x, y); }

  // Left of the centre: the next-episode prompt takes the centre while it counts down.
  QColor pictureColour() { return pixelAt(window->width() / 4, window->height() / 2); }

  bool waitForCentre(QColor colour) {
    return test::waitUntil([&] { return test::nearColour(pictureColour(), colour); }, kWaitMs);
  }

  frame::test::FrameFixture fixture;
  std::unique_ptr<MediaServer> server;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::vector<data::SeriesEpisode> episodes;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> root;
};

TEST_F(VodPlayerScreenPixels, TheCountdownSwitchesFromTheFirstEpisodesColourToTheSeconds) {
  // 12 s before the end of the 20 s title: the countdown starts with the resume and ends 10 s on.
  openFirstEpisode(8);
  const QColor first = test::solidColourOf(episodes[0].id);
  const QColor second = test::solidColourOf(episodes[1].id);
  ASSERT_TRUE(waitForCentre(first)) << pictureColour().name().toStdString();
  EXPECT_TRUE(waitForCentre(second)) << pictureColour().name().toStdString();
  const std::string firstLabel = "series " + std::to_string(episodes[0].id);
  const std::string secondLabel = "series " + std::to_string(episodes[1].id);
  EXPECT_GE(server->connections().labelled(firstLabel).size(), 1u);
  EXPECT_GE(server->connections().labelled(secondLabel).size(), 1u);
  EXPECT_EQ(server->connections().overlappingOpens(), 0)
      << "the old title closed before the next one opened";
}

TEST_F(VodPlayerScreenPixels, AnEmptyViewIsNotTakenForAnEpisode) {
  openFirstEpisode(0);
  const QColor first = test::solidColourOf(episodes[0].id);
  ASSERT_TRUE(waitForCentre(first)) << test::centreColour(*window).name().toStdString();
  root.reset();
  test::waitForFrames(*window, 3);
  EXPECT_FALSE(test::nearColour(test::centreColour(*window), first)) << "the screen is gone";
}

TEST_F(VodPlayerScreenPixels, AudioOnlyShowsTheEqualiserOnBlackInPlaceOfTheMoviesColour) {
  const data::VodStream movie = openFirstMovie();
  const QColor colour = test::solidColourOf(movie.streamId);
  ASSERT_TRUE(waitForCentre(colour)) << test::centreColour(*window).name().toStdString();
  auto* screen = root->findChild<VodPlayerScreenViewModel*>();
  ASSERT_TRUE(screen);
  screen->toggleAudioOnly();
  // The equaliser's middle bar at 54 % white over the centre; beside it, black.
  const QColor bar(138, 138, 138);
  EXPECT_TRUE(
      test::waitUntil([&] { return test::nearColour(test::centreColour(*window), bar); }, kWaitMs))
      << test::centreColour(*window).name().toStdString();
  EXPECT_TRUE(test::nearColour(pixelAt(100, 180), Qt::black))
      << pixelAt(100, 180).name().toStdString();
  EXPECT_TRUE(screen->ready()) << "the sound plays on";
}

// libmpv can leave the video track it switches on mid-playback without a single frame (about
// one open in forty): the screen then selects it anew, so every open shows its picture.
TEST_F(VodPlayerScreenPixels, EveryOneOfManyOpensInOneProcessShowsItsMoviesColour) {
  constexpr int kOpens = 24;
  const std::size_t movies = std::min<std::size_t>(fixture.panel.catalogue().movies().size(), 4);
  ASSERT_GE(movies, 2u);
  int black = 0;
  for (int i = 0; i < kOpens; ++i) {
    const data::VodStream movie = openMovie(static_cast<std::size_t>(i) % movies);
    const QColor colour = test::solidColourOf(movie.streamId);
    if (!test::waitUntil([&] { return test::nearColour(pictureColour(), colour); }, 12000)) {
      ++black;
      ADD_FAILURE() << "open " << i + 1 << " shows " << pictureColour().name().toStdString();
    }
    root.reset();
    test::SolidColourPixels::stopPlayers(playback::GlobalPlaybackGate::instance(), 100);
    router->pop();
  }
  EXPECT_EQ(black, 0);
}

TEST_F(VodPlayerScreenPixels, AMovieThePanelNoLongerHasShowsThePlaybackErrorWithItsCode) {
  server->setVodRoutes(
      {.missingIds = {fixture.panel.catalogue().movies().front().streamId}, .solidColour = true});
  openFirstMovie();
  const QString body = QStringLiteral("Conținutul nu poate fi redat momentan.");
  ASSERT_TRUE(
      test::waitUntil([&] { return !test::drawnTextsHolding(root.get(), body).empty(); }, kWaitMs));
  auto* screen = root->findChild<VodPlayerScreenViewModel*>();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->errorText().contains(QStringLiteral("PLAY-001")) ||
              screen->errorText().contains(QStringLiteral("NET-001")))
      << screen->errorText().toStdString();
  // The text is drawn over the black picture: the band across the middle is not all black.
  const auto items = test::visualItemsNamed(root.get(), QStringLiteral("vodError"));
  ASSERT_FALSE(items.isEmpty());
  EXPECT_TRUE(items.front()->isVisible());
  test::waitForFrames(*window, 3);
  const QImage image = window->grabWindow();
  int lit = 0;
  for (int y = image.height() / 2 - 20; y <= image.height() / 2 + 20; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 80) ++lit;
    }
  }
  EXPECT_GT(lit, 20) << "the error text is drawn";
}

}  // namespace
}  // namespace tarvio::vod
