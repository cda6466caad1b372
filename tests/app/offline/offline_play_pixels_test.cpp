// Real pixels under Xvfb: a movie saved from the loopback media server's solid-colour titles
// plays its colour from the saved file after the server has stopped, opened from the downloads
// page as a user does.
#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "app/frame/frame_test_fixture.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "offline/offline_download_providers.h"
#include "offline/offline_downloads_screen_view_model.h"
#include "playback/global_playback_gate.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/quick/solid_colour_pixels.h"
#include "support/router/router.h"
#include "test_panel/media/media_server.h"
#include "vod/vod_player_screen_view_model.h"

namespace tarvio::offline {
namespace {

using support::blockingWait;
using test_panel::MediaServer;

// Upper bound in milliseconds for each waitUntil in the test; a wait ends as soon as its condition
// holds, so a passing run doesn't spend it.
constexpr int kWaitMs = 30000;

// Builds the signed-in program around a loopback panel whose movies come from a separate media
// server. The test can then destroy that server alone, while the panel stays up and keeps its
// request log.
class OfflinePlayPixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tarvio::test::SolidColourPixels::setUpSuite(); }
  static void TearDownTestSuite() { tarvio::test::SolidColourPixels::tearDownSuite(); }

  void SetUp() override {
    ASSERT_TRUE(tarvio::test::SolidColourPixels::setUpTest());
    ASSERT_TRUE(documents.isValid());
    server = std::make_unique<MediaServer>(tarvio::test::SolidColourPixels::media());
    server->setVodRoutes({.solidColour = true});
    fixture.panel.setStreamServer(server->url(""));
    // The program's own route table is used, so the test can follow the page's move to
    // "/vod-player" through router->location().
    router = std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/");
    OfflineDownloadRuntime runtime;
    // Whatever the download runtime waits for ends at once, so the test spends no real time on its
    // delays.
    runtime.wait = [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
    // The overrides pin what would vary between machines: downloads land in the temporary folder,
    // the connection reads as Wi-Fi and the player overlay has no time-out that could change the
    // picture.
    container = std::make_unique<support::state::ProviderContainer>(fixture.overrides({
        frame::appRouterProvider.overrideWithValue(router),
        frame::overlayTimeoutProvider.overrideWithValue(data::OverlayTimeout::never),
        offlineDocumentsFolderProvider.overrideWithValue(documents.path()),
        offlineDownloadRuntimeProvider.overrideWithValue(runtime),
        offlineConnectionProbeProvider.overrideWithValue(
            OfflineConnectionProbe([] { return OfflineConnection::wifi; })),
        offlinePlayPathSlotOverride(),
    }));
    ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                                 .loginFromResolvedCredentials(fixture.credentials())));
    scope = std::make_unique<frame::ServiceScope>(*container);
    // The options hook is static and outlives the fixture, which is why TearDown puts an empty one
    // back.
    vod::VodPlayerScreenViewModel::setOptionsForTesting([] {
      vod::VodPlayerScreenViewModel::Options options;
      options.progressInterval = std::chrono::milliseconds(1000);
      return options;
    });
    window = tarvio::test::makeBlackWindow(640, 360);
    ASSERT_TRUE(tarvio::test::waitForFrames(*window, 2));
  }

  // The order matters. The QML item goes before its window, and players are stopped before the
  // view models go. The page and the scope were built from the container, so they go before it,
  // and the download service must be idle before the container ends. The engine is left to member
  // destruction, by which time root is already gone.
  void TearDown() override {
    root.reset();
    window.reset();
    tarvio::test::SolidColourPixels::stopPlayers(playback::GlobalPlaybackGate::instance(), 1500);
    vod::VodPlayerScreenViewModel::setOptionsForTesting({});
    page.reset();
    scope.reset();
    // SetUp can stop at an early ASSERT before the container exists, and TearDown still runs then.
    if (container) blockingWait(container->read(offlineDownloadServiceProvider)->idle());
    frame::test::FrameFixture::endAndSettle(container);
  }

  // The player screen QML makes on "/vod-player", over the session the page handed it.
  void showPlayer() {
    // An ASSERT in here only leaves this helper, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    engine = tarvio::test::makeQmlEngine();
    QString error;
    root = tarvio::test::showQmlFile(*engine, *window,
                                     QUrl(QStringLiteral("qrc:/Tarvio/Vod/VodPlayerScreen.qml")),
                                     frame::test::servicesOf(*scope), &error);
    ASSERT_TRUE(root) << error.toStdString();
  }

  frame::test::FrameFixture fixture;
  QTemporaryDir documents;
  std::unique_ptr<MediaServer> server;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<OfflineDownloadsScreenViewModel> page;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> root;
};

TEST_F(OfflinePlayPixels, ASavedMoviePlaysItsColourWithTheServerStopped) {
  const auto& movie = fixture.panel.catalogue().movies().front();
  data::VodStream stream;
  stream.streamId = movie.streamId;
  stream.name = movie.name;
  stream.containerExtension = movie.extension;
  blockingWait(enqueueOfflineMovie(*container, stream));
  // The enqueue returns before the file is complete; idle() waits for the work behind it, and only
  // then can the row read completed.
  blockingWait(container->read(offlineDownloadServiceProvider)->idle());
  const std::int64_t account = container->read(frame::authProvider).session->account.id;
  const auto saved =
      blockingWait(container->read(offlineDownloadDaoProvider)
                       ->findByContentKey(account, movie.streamId, data::OfflineContentType::vod));
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, data::OfflineDownloadStatus::completed);

  server.reset();  // nothing answers the movie's address any more
  // Counts the panel's log entries whose path starts with "/movie/"; each match adds one, as true
  // converts to 1.
  const auto movieRequests = [&] {
    int n = 0;
    for (const auto& r : fixture.panel.requests()) n += r.path.starts_with("/movie/");
    return n;
  };
  // Requests made by the download are already in the log, so the end of the test compares with
  // this count and not with zero.
  const int asked = movieRequests();
  router->go("/offline-downloads");
  page = std::make_unique<OfflineDownloadsScreenViewModel>(*container);
  // The rows load asynchronously, and play(0) needs a first row that can be played.
  ASSERT_TRUE(tarvio::test::waitUntil(
      [&] { return !page->rows().empty() && page->rows().front().canPlay; }, kWaitMs));
  page->play(0);
  ASSERT_TRUE(
      tarvio::test::waitUntil([&] { return router->location() == "/vod-player"; }, kWaitMs));
  ASSERT_NO_FATAL_FAILURE(showPlayer());
  const QColor colour = tarvio::test::solidColourOf(movie.streamId);
  // The first decoded frame arrives some time after the item is shown, so the centre pixel is
  // polled until it is near the title's colour.
  EXPECT_TRUE(tarvio::test::waitUntil(
      [&] { return tarvio::test::nearColour(tarvio::test::centreColour(*window), colour); },
      kWaitMs))
      << tarvio::test::centreColour(*window).name().toStdString();
  EXPECT_EQ(movieRequests(), asked) << "the player asked the panel for the movie";
}

}  // namespace
}  // namespace tarvio::offline
