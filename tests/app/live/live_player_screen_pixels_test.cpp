// Real pixels under Xvfb: the live player screen over real libmpv players playing the loopback
// media server's solid-colour channels, so the centre pixel tells which channel is on screen.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "app/frame/frame_test_fixture.h"
#include "catchup_fixtures.h"
#include "data/local/parental_settings_dao.h"
#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/guide/live_epg_transparency_preview_notifier.h"
#include "frame/parental/parental_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "guide_panel.h"
#include "late_operator_route.h"
#include "live/live_player_screen_view_model.h"
#include "playback/controllers/controller_steps.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_options.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "support/device/loopback_sound_server.h"
#include "support/quick/qml_test_util.h"
#include "support/quick/solid_colour_pixels.h"
#include "support/router/router.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

namespace tarvio::live {
namespace {

using support::blockingWait;
using test_panel::MediaLibrary;
using test_panel::MediaServer;

constexpr int kWaitMs = 30000;
// A plain account: the media server reads the address's credentials as they stand.
constexpr const char* kUser = "pixels";
constexpr const char* kPassword = "pixelspw";
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

data::LiveStream channel(std::int64_t id) {
  return data::LiveStream{
      .num = id, .name = "Canal " + std::to_string(id), .streamId = id, .categoryId = "1"};
}

// A channel with three days of archive; a programme that ended an hour ago by the wall clock.
data::LiveStream withArchive(std::int64_t id) { return catchup_fixtures::withArchive(channel(id)); }
data::EpgEntry endedAnHourAgo() {
  return catchup_fixtures::endedBefore(QDateTime::currentMSecsSinceEpoch(), std::chrono::hours(1),
                                       std::chrono::hours(1), "Emisiune trecută");
}

class LivePlayerScreenPixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::SolidColourPixels::setUpSuite(); }
  static void TearDownTestSuite() { test::SolidColourPixels::tearDownSuite(); }

  void SetUp() override {
    ASSERT_TRUE(test::SolidColourPixels::setUpTest());
    server = std::make_unique<MediaServer>(
        test::SolidColourPixels::media(),
        test_panel::MediaServerOptions{.solidColourLive = true,
                                       .panelUser = kUser,
                                       .panelPassword = kPassword,
                                       // The guide's requests go on to the panel.
                                       .panelApiBase = fixture.panel.baseUrl(),
                                       .channelNumber = channelNumber});
    router = std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/");
    const std::optional<std::string> base = server->url("");
    container = std::make_unique<support::state::ProviderContainer>(fixture.overrides({
        frame::appRouterProvider.overrideWithValue(router),
        frame::iptvServerBaseUrlProvider.overrideWithValue(base),
        // The overlay stays until OK hides it: the guide bar's pixels are read at leisure.
        frame::overlayTimeoutProvider.overrideWithValue(data::OverlayTimeout::never),
        // A locked channel is refused, as a viewer without the PIN would leave it.
        frame::adultAccessGateProvider.overrideWithValue(frame::AdultAccessGate(
            [this](support::state::ProviderContainer&, std::string, bool,
                   std::optional<std::string>, frame::GateCaller) -> QCoro::Task<bool> {
              ++gateRequests;
              co_return false;
            })),
    }));
    fixture.panel.addAccount({.username = kUser, .password = kPassword});
    auto login = fixture.credentials();
    login.username = kUser;
    login.password = kPassword;
    ASSERT_TRUE(
        blockingWait(container->notifier(frame::authProvider).loginFromResolvedCredentials(login)));
    scope = std::make_unique<frame::ServiceScope>(*container);
    window = test::makeBlackWindow(640, 360);
    ASSERT_TRUE(test::waitForFrames(*window, 2));
  }

  void TearDown() override {
    root.reset();
    window.reset();
    test::SolidColourPixels::stopPlayers(playback::GlobalPlaybackGate::instance(), 500);
    scope.reset();
    container.reset();
  }

  void openPlayer(std::vector<data::LiveStream> list,
                  std::optional<frame::CatchupRequest> catchup = std::nullopt) {
    router->push("/player");
    if (catchup) {
      frame::setPlaybackSession(*container, std::move(list), 0, *catchup, "Replay TV");
    } else {
      frame::setPlaybackSession(*container, std::move(list), 0);
    }
    engine = test::makeQmlEngine();
    QQmlComponent component(engine.get(),
                            QUrl(QStringLiteral("qrc:/Tarvio/Live/LivePlayerScreen.qml")));
    ASSERT_FALSE(component.isError()) << qPrintable(component.errorString());
    root.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties(frame::test::servicesOf(*scope))));
    ASSERT_TRUE(root);
    root->setParentItem(window->contentItem());
    root->setSize(window->size());
    root->forceActiveFocus();
  }

  // Each stream connection's open and close in ms since the first opened.
  std::string connectionTimes() const {
    const auto all = server->connections().connections();
    std::string text;
    const auto ms = [&](std::chrono::steady_clock::time_point t) {
      return std::to_string(
          std::chrono::duration_cast<std::chrono::milliseconds>(t - all.front().opened).count());
    };
    for (const auto& c : all) {
      text += "\n  " + c.label + ": " + ms(c.opened) + " to " + (c.closed ? ms(*c.closed) : "open");
    }
    return text;
  }

  bool waitForCentre(QColor colour) {
    return test::waitUntil([&] { return test::nearColour(test::centreColour(*window), colour); },
                           kWaitMs);
  }

  // Set by a test's fixture before SetUp: the demo's numbered channels instead of solid colours.
  std::function<int(std::int64_t)> channelNumber;
  frame::test::FrameFixture fixture;
  int gateRequests = 0;
  std::unique_ptr<MediaServer> server;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> root;
};

TEST_F(LivePlayerScreenPixels, UpThenDownTurnsTheCentreToTheNextChannelAndBack) {
  // Stream 1 is red, stream 2 green.
  openPlayer({channel(1), channel(2)});
  ASSERT_TRUE(waitForCentre(kRed))
      << "the first channel's picture: " << test::centreColour(*window).name().toStdString();
  test::waitUntil([&] { return test::activeFocusName(*window) == "live_player_keys"; }, kWaitMs);
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  test::pressKey(*window, Qt::Key_Up);
  EXPECT_TRUE(waitForCentre(kGreen)) << test::centreColour(*window).name().toStdString();
  test::pressKey(*window, Qt::Key_Down);
  EXPECT_TRUE(waitForCentre(kRed)) << test::centreColour(*window).name().toStdString();
  EXPECT_EQ(server->connections().overlappingOpens(), 0)
      << "each old stream closed before the next one opened:" << connectionTimes();
  EXPECT_GE(server->connections().labelled("live 2").size(), 1u);
}

// No sound output opens (ALSA without a card, and no sound server): the channel plays without
// sound instead of failing for want of audio.
TEST_F(LivePlayerScreenPixels, AChannelPlaysWithoutSoundWhenNoAudioDeviceOpens) {
  ::setenv("ALSA_CARD", "tarvio-no-card", 1);
  ::setenv("ALSA_PCM_CARD", "tarvio-no-card", 1);
  playback::setMpvOptionOverrides({{"ao", "alsa"}});
  openPlayer({channel(1)});
  EXPECT_TRUE(waitForCentre(kRed)) << test::centreColour(*window).name().toStdString();
  playback::setMpvOptionOverrides({{"ao", "null"}});
}

TEST_F(LivePlayerScreenPixels, AReplayPlaysItsArchiveStreamsColourNotTheLiveChannels) {
  // The list's channel is red (stream 1); its archive is another stream, green (stream 2), as a
  // family channel's archive is. A programme that ended an hour ago, within the archive.
  const data::LiveStream live = withArchive(1);
  const data::LiveStream archive = withArchive(2);
  const data::EpgEntry past = endedAnHourAgo();
  ASSERT_TRUE(past.canReplayOn(archive, QDateTime::currentSecsSinceEpoch())) << past.start;
  openPlayer({live}, frame::CatchupRequest{.channel = archive, .programme = past});
  EXPECT_TRUE(waitForCentre(kGreen)) << test::centreColour(*window).name().toStdString();
  EXPECT_GE(server->connections().labelled("archive 2").size(), 1u);
  EXPECT_TRUE(server->connections().labelled("live 1").empty()) << "the live channel never opened";
}

TEST_F(LivePlayerScreenPixels, AnEmptyViewIsNotTakenForAChannel) {
  // The colour check tells a channel from an empty view: once the screen is gone the same
  // window shows no channel colour.
  openPlayer({channel(1)});
  ASSERT_TRUE(waitForCentre(kRed));
  root.reset();
  test::waitForFrames(*window, 3);
  EXPECT_FALSE(test::nearColour(test::centreColour(*window), kRed))
      << "the screen is gone: black again";
}

TEST_F(LivePlayerScreenPixels, TheGuideBarsBackdropBlendsBlackOverTheChannel) {
  openPlayer({channel(1)});
  ASSERT_TRUE(waitForCentre(kRed));
  ASSERT_TRUE(test::waitUntil([&] { return test::activeFocusName(*window) == "live_player_keys"; },
                              kWaitMs));
  auto* bar = root->findChild<QQuickItem*>(QStringLiteral("liveEpgBar"));
  ASSERT_TRUE(bar);
  ASSERT_TRUE(test::waitUntil([&] { return bar->isVisible() && bar->height() > 0; }, kWaitMs));
  // Inside the backdrop, in the bar's right margin above its content: no text there.
  const QPoint at = bar->mapToScene(QPointF(bar->width() - 4, 4)).toPoint();
  const auto pixel = [&] { return window->grabWindow().pixelColor(at); };
  const auto showsNear = [&](QColor colour) {
    return test::waitUntil([&] { return test::nearColour(pixel(), colour, 16); }, kWaitMs);
  };
  // Black at 0.25 over the channel's red: red at 75 %; plain red (no blend) or black (no
  // picture) both fail.
  EXPECT_TRUE(showsNear(QColor(191, 0, 0))) << pixel().name().toStdString();
  auto& preview = container->notifier(frame::liveEpgTransparencyPreviewProvider);
  preview.begin(0, 70);
  EXPECT_TRUE(showsNear(QColor(0, 0, 0)))
      << "a preview of 0 is opaque: " << pixel().name().toStdString();
  preview.end();
  EXPECT_TRUE(showsNear(QColor(191, 0, 0))) << pixel().name().toStdString();
  root.reset();
  test::waitForFrames(*window, 3);
  EXPECT_FALSE(test::nearColour(pixel(), QColor(191, 0, 0), 16)) << "an empty view fails the check";
}

// A late operator route plays: the guide bar's route chip is drawn in the amber of a slow route
// over the channel (its outline, the number's circle and the latency); green, red, grey or an
// empty view all fail.
TEST_F(LivePlayerScreenPixels, ALateRoutesChipIsAmberInTheGuideBar) {
  frame::test::LateOperatorRoute late;
  late.late.panel.addAccount({.username = kUser, .password = kPassword});
  ASSERT_TRUE(late.takeUp(*container, fixture.database));
  openPlayer({channel(1)});
  ASSERT_TRUE(waitForCentre(kRed));
  QQuickItem* chip = nullptr;
  ASSERT_TRUE(test::waitUntil(
      [&] {
        const auto chips = test::visualItemsNamed(root.get(), QStringLiteral("epgRouteChip"));
        chip = chips.isEmpty() ? nullptr : chips.first();
        return chip && chip->isVisible() && chip->width() > 0;
      },
      kWaitMs));
  const QRect rect = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height())).toRect();
  const auto amberPixels = [&] {
    const QImage image = window->grabWindow();
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      for (int x = rect.left(); x <= rect.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += c.red() > 200 && c.green() > 120 && c.green() < 200 && c.blue() < 90;
      }
    }
    return n;
  };
  EXPECT_TRUE(test::waitUntil([&] { return amberPixels() >= 40; }, kWaitMs)) << amberPixels();
  // The other chips' labels (tiers, the archive mark) are in the program's face.
  const auto archive = test::drawnTextsHolding(root.get(), QStringLiteral("ARCHIVE"));
  ASSERT_FALSE(archive.empty());
  EXPECT_EQ(archive.front()->property("font").value<QFont>().family(),
            QGuiApplication::font().family());
  root.reset();
  test::waitForFrames(*window, 3);
  EXPECT_LT(amberPixels(), 40) << "an empty view fails the check";
}

// The options panel dims the picture lightly and covers it at the top centre; Escape gives the
// picture back.
TEST_F(LivePlayerScreenPixels, TheMenuKeyDimsThePictureAndShowsThePanelAtTheTopCentre) {
  openPlayer({channel(1), channel(2)});
  ASSERT_TRUE(waitForCentre(kRed));
  ASSERT_TRUE(test::waitUntil([&] { return test::activeFocusName(*window) == "live_player_keys"; },
                              kWaitMs));
  const QPoint side(8, window->height() / 2);
  const QPoint panel(window->width() / 2, 24);
  const auto pixel = [&](QPoint at) { return window->grabWindow().pixelColor(at); };
  test::pressKey(*window, Qt::Key_Menu);
  ASSERT_TRUE(
      test::waitUntil([&] { return test::activeFocusName(*window) == "playerOption0"; }, kWaitMs));
  // Black at 22 % over red at the side; the panel's own colour, neither red nor dimmed red, in it.
  EXPECT_TRUE(test::waitUntil([&] { return test::nearColour(pixel(side), QColor(199, 0, 0), 16); },
                              kWaitMs))
      << pixel(side).name().toStdString();
  EXPECT_FALSE(test::nearColour(pixel(panel), kRed, 60)) << pixel(panel).name().toStdString();
  EXPECT_FALSE(test::nearColour(pixel(panel), QColor(199, 0, 0), 60));
  test::pressKey(*window, Qt::Key_Escape);
  EXPECT_TRUE(test::waitUntil([&] { return test::nearColour(pixel(side), kRed, 16); }, kWaitMs))
      << "the dim goes with the panel: " << pixel(side).name().toStdString();
  EXPECT_EQ(router->location(), "/player");
}

// Guide and archive panel
TEST_F(LivePlayerScreenPixels, LeftDimsThePictureAndShowsThePanelWithTheProgrammeOnAirFocused) {
  test_panel::GuidePanel guide(fixture.panel);
  const std::int64_t now = QDateTime::currentSecsSinceEpoch();
  const std::int64_t first = now - now % 3600 - 3 * 3600;
  std::vector<test_panel::CatalogueProgramme> programmes;
  for (int i = 0; i < 8; ++i) {
    programmes.push_back(
        {1, first + i * 3600, first + (i + 1) * 3600, "Emisiunea " + std::to_string(i), ""});
  }
  guide.setProgrammes(1, programmes);
  data::LiveStream live = channel(1);
  live.tvArchive = true;
  live.tvArchiveDuration = 3;
  openPlayer({live, channel(2)});
  ASSERT_TRUE(waitForCentre(kRed));
  ASSERT_TRUE(test::waitUntil([&] { return test::activeFocusName(*window) == "live_player_keys"; },
                              kWaitMs));
  test::pressKey(*window, Qt::Key_Left);
  ASSERT_TRUE(
      test::waitUntil([&] { return test::activeFocusName(*window) == "archiveEpgRow3"; }, kWaitMs))
      << test::activeFocusName(*window).toStdString() << " panel shown "
      << root->findChild<LivePlayerScreenViewModel*>()->archivePanelVisible();
  const auto pixel = [&](QPoint at) { return window->grabWindow().pixelColor(at); };
  // Right of the 400 px column, above where the guide bar comes back: the channel's red under
  // black at 35 %.
  const QPoint picture(520, 150);
  EXPECT_TRUE(test::waitUntil(
      [&] { return test::nearColour(pixel(picture), QColor(166, 0, 0), 16); }, kWaitMs))
      << pixel(picture).name().toStdString();
  // Inside the column, below the rows: the panel, neither the picture nor black.
  const QColor panelColour = pixel(QPoint(390, 350));
  EXPECT_FALSE(test::nearColour(panelColour, kRed, 60)) << panelColour.name().toStdString();
  EXPECT_FALSE(test::nearColour(panelColour, QColor(166, 0, 0), 40))
      << panelColour.name().toStdString();
  // The focused row's ring on its left edge half-way down, where the next row has none.
  const auto rows3 = test::visualItemsNamed(root.get(), QStringLiteral("archiveEpgRow3"));
  const auto rows4 = test::visualItemsNamed(root.get(), QStringLiteral("archiveEpgRow4"));
  ASSERT_FALSE(rows3.isEmpty() || rows4.isEmpty());
  QQuickItem* focused = rows3.front();
  QQuickItem* next = rows4.front();
  const auto edge = [](QQuickItem* row) {
    return row->mapToScene(QPointF(1, row->height() / 2)).toPoint();
  };
  EXPECT_TRUE(test::waitUntil(
      [&] { return !test::nearColour(pixel(edge(focused)), pixel(edge(next)), 60); }, kWaitMs))
      << pixel(edge(focused)).name().toStdString() << " against "
      << pixel(edge(next)).name().toStdString();
  // Right closes the panel: the picture is plain red again.
  test::pressKey(*window, Qt::Key_Right);
  EXPECT_TRUE(test::waitUntil([&] { return test::nearColour(pixel(picture), kRed, 16); }, kWaitMs))
      << pixel(picture).name().toStdString();
}

// Catch-up bar and questions: a replay started in the player shows its archive's colour; an
// archive the server cannot find ends in the error overlay, whose "Înapoi la live" brings the
// live channel's colour back.
TEST_F(LivePlayerScreenPixels, AReplayShowsItsArchiveAMissingOneTheErrorAndBackToLiveTheLive) {
  const data::LiveStream live = withArchive(1);     // red
  const data::LiveStream archive = withArchive(2);  // green
  const data::EpgEntry past = endedAnHourAgo();
  openPlayer({live});
  ASSERT_TRUE(waitForCentre(kRed));
  ASSERT_TRUE(test::waitUntil([&] { return test::activeFocusName(*window) == "live_player_keys"; },
                              kWaitMs));
  auto* screen = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screen && screen->controller());
  const auto replay = [&] {
    playback::runDetached(screen->controller()->playCatchup(
        archive, past, screen->controller()->streams(), screen->controller()->index()));
  };
  replay();
  EXPECT_TRUE(waitForCentre(kGreen)) << test::centreColour(*window).name().toStdString();
  // The bar comes with the controller's start, which may follow the first frame by a moment.
  EXPECT_TRUE(test::waitUntil([&] { return screen->catchupBarShown(); }, kWaitMs));
  // The bar's time moves with the replay (the player itself tells no one of its position).
  const QString startedAt = screen->catchupBar()->timeText();
  EXPECT_TRUE(
      test::waitUntil([&] { return screen->catchupBar()->timeText() != startedAt; }, kWaitMs))
      << startedAt.toStdString();

  screen->catchupError()->activate(CatchupPlaybackErrorOverlay::LiveButton);
  ASSERT_TRUE(waitForCentre(kRed)) << test::centreColour(*window).name().toStdString();
  server->setTimeshiftStatus(404);
  replay();
  ASSERT_TRUE(test::waitUntil([&] { return screen->catchupErrorShown(); }, kWaitMs));
  ASSERT_TRUE(test::waitUntil([&] { return test::activeFocusName(*window) == "catchupErrorLive"; },
                              kWaitMs));
  const QColor covered = test::centreColour(*window);
  EXPECT_FALSE(test::nearColour(covered, kGreen) || test::nearColour(covered, kRed))
      << "the overlay covers the player: " << covered.name().toStdString();
  test::pressKey(*window, Qt::Key_Return);
  EXPECT_TRUE(waitForCentre(kRed)) << test::centreColour(*window).name().toStdString();
  EXPECT_FALSE(screen->catchupErrorShown());
  EXPECT_TRUE(test::waitUntil([&] { return test::activeFocusName(*window) == "live_player_keys"; },
                              kWaitMs));
  EXPECT_EQ(server->connections().overlappingOpens(), 0)
      << "each old stream closed before the next one opened:" << connectionTimes();
}

// Quick channel list: OK on a row plays it behind the open list (the old stream closed first), so
// the picture left of the panel turns to that channel's colour; a locked row refused keeps it.
TEST_F(LivePlayerScreenPixels,
       OkOnAQuickListRowPlaysItBehindTheListALockedOneRefusedKeepsThePicture) {
  data::ParentalConfig config;
  config.enabled = true;
  config.adultMode = data::AdultContentMode::hide;
  const std::int64_t accountId = container->read(frame::authProvider).session->account.id;
  blockingWait(data::ParentalSettingsDao(*fixture.database).saveConfig(accountId, config));
  blockingWait(container->notifier(frame::parentalConfigProvider).load());
  // A list without categories: the quick list shows the player's own channels.
  std::vector<data::LiveStream> list = {channel(1), channel(2), channel(3)};
  for (data::LiveStream& s : list) s.categoryId.clear();
  list[2].isAdult = true;
  list[2].categoryName = "Adult";
  openPlayer(list);
  ASSERT_TRUE(waitForCentre(kRed));
  ASSERT_TRUE(test::waitUntil([&] { return test::activeFocusName(*window) == "live_player_keys"; },
                              kWaitMs));
  test::pressKey(*window, Qt::Key_Right);
  ASSERT_TRUE(
      test::waitUntil([&] { return test::activeFocusName(*window) == "quickListRows"; }, kWaitMs));
  // Left of the 400 px panel: the picture under black at 35 %.
  const QPoint picture(120, 150);
  const auto dimmed = [](QColor c) {
    return QColor::fromRgbF(c.redF() * 0.65, c.greenF() * 0.65, c.blueF() * 0.65);
  };
  const auto pixel = [&] { return window->grabWindow().pixelColor(picture); };
  const auto shows = [&](QColor colour) {
    return test::waitUntil([&] { return test::nearColour(pixel(), dimmed(colour), 16); }, kWaitMs);
  };
  ASSERT_TRUE(shows(kRed)) << pixel().name().toStdString();
  // The panel itself is neither the picture nor black.
  const QColor panelColour = window->grabWindow().pixelColor(QPoint(440, 340));
  EXPECT_FALSE(test::nearColour(panelColour, dimmed(kRed), 40)) << panelColour.name().toStdString();
  test::pressKey(*window, Qt::Key_Down);
  test::pressKey(*window, Qt::Key_Return);
  EXPECT_TRUE(shows(test::solidColourOf(2))) << pixel().name().toStdString();
  EXPECT_EQ(server->connections().overlappingOpens(), 0)
      << "the old stream closed before the next one opened:" << connectionTimes();
  auto* screen = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->quickListVisible());
  test::pressKey(*window, Qt::Key_Down);
  test::pressKey(*window, Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return gateRequests == 1; }, kWaitMs));
  test::waitUntil([] { return false; }, 1000);
  EXPECT_TRUE(test::nearColour(pixel(), dimmed(test::solidColourOf(2)), 16))
      << "the refused channel left the picture: " << pixel().name().toStdString();
  EXPECT_TRUE(screen->quickListVisible());
  EXPECT_EQ(server->connections().labelled("live 3").size(), 0u);
}

// The demo's numbered channels: stream n is channel n, whose white bar sweeps its band.
class LivePlayerMovingPixels : public LivePlayerScreenPixels {
 protected:
  LivePlayerMovingPixels() {
    channelNumber = [](std::int64_t id) { return static_cast<int>(id); };
  }

  static QColor colourOf(int number) {
    return QColor::fromRgb(MediaLibrary::numberedChannelColour(number));
  }

  // Where the sweeping bar is across the band's middle row (the picture fills the window),
  // none when no white is there (a picture that is not the channel's, or covered).
  std::optional<int> barX() const {
    const QImage image = window->grabWindow();
    if (image.isNull()) return std::nullopt;
    constexpr auto band = MediaLibrary::kNumberedSweepBand;
    const int y =
        image.height() * (2 * band.top + band.height) / (2 * MediaLibrary::kNumberedHeight);
    const int right = image.width() * (band.left + band.width) / MediaLibrary::kNumberedWidth;
    int sum = 0;
    int count = 0;
    for (int x = 0; x < right; ++x) {
      const QColor c = image.pixelColor(x, y);
      const int low = std::min({c.red(), c.green(), c.blue()});
      const int high = std::max({c.red(), c.green(), c.blue()});
      // White, or white under the guide bar's black veil: bright and grey.
      if (low > 150 && high - low < 40) {
        sum += x;
        ++count;
      }
    }
    if (count == 0) return std::nullopt;
    return sum / count;
  }

  // The bar's places seen over `ms` after the channel's colour is on screen.
  std::set<int> barPlacesOver(int ms) {
    std::set<int> places;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) {
      if (const auto x = barX()) places.insert(*x);
      test::waitUntil([] { return false; }, 100);
    }
    return places;
  }
};

// A zap shows the new channel moving, with silent players, with the program's own sound outputs
// where none answers (the fall-back to no sound), and with those outputs playing into a sound
// server that takes the sound at a device's pace; and again after a zap back.
TEST_F(LivePlayerMovingPixels, AfterEachZapTheNewChannelsPictureMoves) {
  test::LoopbackSoundServer sound;
  ASSERT_TRUE(sound.started()) << sound.why().toStdString();
  struct Case {
    const char* what;
    std::vector<playback::MpvOption> overrides;
    bool soundServer = false;
  };
  const Case cases[] = {{"no sound output", {{"ao", "null"}}},
                        {"the program's sound outputs, none answering", {}},
                        {"the program's sound outputs into a sound server", {}, true}};
  // Made before the player asks: under load ffmpeg takes longer than the player's network
  // time-out, which would fail the open before any picture.
  test::SolidColourPixels::media().ensureNumberedChannels({1, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.soundServer) sound.useForPlayers();
    playback::setMpvOptionOverrides(c.overrides);
    openPlayer({channel(1), channel(2)});
    ASSERT_TRUE(waitForCentre(colourOf(1))) << test::centreColour(*window).name().toStdString();
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::activeFocusName(*window) == "live_player_keys"; }, kWaitMs));
    for (const auto& [key, number] : {std::pair{Qt::Key_Up, 2}, std::pair{Qt::Key_Down, 1}}) {
      SCOPED_TRACE(number);
      test::pressKey(*window, key);
      ASSERT_TRUE(waitForCentre(colourOf(number)))
          << test::centreColour(*window).name().toStdString();
      const std::set<int> places = barPlacesOver(3000);
      // A still picture shows the bar in one place (or none); a moving one in many.
      EXPECT_GE(places.size(), 5u) << "the picture stood still over 3 s after the zap";
      if (c.soundServer) {
        EXPECT_GE(sound.playingStreams(), 1) << "the channel's sound went elsewhere";
      }
    }
    root.reset();
    test::SolidColourPixels::stopPlayers(playback::GlobalPlaybackGate::instance(), 200);
  }
  playback::setMpvOptionOverrides({{"ao", "null"}});
}

}  // namespace
}  // namespace tarvio::live
