// The movie player's start when the network misbehaves: a title whose media never arrives (real
// libmpv over the loopback panel) and a backend that fails while a second one answers.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>

#include "frame/backend/iptv_backend_providers.h"
#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "live/route_indicator_badge.h"
#include "panel/backend/backend_prober.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"
#include "support/coro/blocking_wait.h"
#include "vod/vod_player_screen_view_model.h"
#include "vod_player_screen_fixture.h"

namespace tarvio::vod {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;

class VodPlayerScreenStart : public test::VodPlayerScreenFixture {
 protected:
  void SetUp() override {
    backup.addAccount({.username = panel::test::kUser, .password = panel::test::kPassword});
    backup.start();
    test::VodScreenSession::Options options;
    options.size = {.vodCategories = 1, .moviesPerCategory = 4, .seriesCategories = 1};
    options.overrides = {
        frame::backendProberProvider.overrideWithValue(std::make_shared<panel::BackendProber>(
            nullptr, panel::BackendProbeLimits{300ms, 300ms, 1500ms}, support::Clock::system())),
        frame::overlayTimeoutProvider.overrideWithValue(data::OverlayTimeout::never),
    };
    ASSERT_TRUE(startSession(std::move(options)));
  }

  void TearDown() override {
    screen.reset();
    // A stalled answer ends only when released: the players that asked for it are gone.
    session->fixture().panel.releaseHangs();
    windDown(200);
  }

  // The path a title's address reaches on a panel (decoded, as the panel records it).
  std::string moviePath(const data::VodStream& stream) const {
    return std::string("/movie/") + panel::test::kUser + "/" + panel::test::kPassword + "/" +
           std::to_string(stream.streamId) + "." + stream.containerExtension;
  }

  data::VodStream movie() const {
    const auto& m = session->fixture().panel.catalogue().movies().front();
    data::VodStream s;
    s.streamId = m.streamId;
    s.name = m.name;
    s.containerExtension = m.extension;
    return s;
  }

  void open(const data::VodStream& stream, VodPlayerScreenViewModel::Options options) {
    frame::setVodPlaybackSession(c(), stream, frame::VodPlaybackRequest{});
    session->router().push("/vod-player");
    options.runtime.gate = &gate;
    options.afterFrame = [](std::function<void()> action) { action(); };
    screen = std::make_unique<VodPlayerScreenViewModel>(c(), std::move(options));
    screen->start();
  }

  bool leaves() {
    // Two Backs, apart by more than the debounce on either clock: the overlay hides, then the
    // screen leaves.
    screen->back();
    QElapsedTimer real;
    real.start();
    waitUntil([&] { return real.elapsed() > 350; }, 1000);
    screen->back();
    return waitUntil([&] { return session->router().location() != "/vod-player"; }, 5000);
  }

  test_panel::TestPanel backup;
  std::unique_ptr<VodPlayerScreenViewModel> screen;
};

TEST_F(VodPlayerScreenStart, AStartWhoseMediaNeverArrivesEndsInTheTimeOutAndBackLeaves) {
  const data::VodStream title = movie();
  // The headers come, the bytes never do: the address resolves, libmpv's open never ends.
  session->fixture().panel.setFault(moviePath(title), test_panel::PanelFault::stalledBody());
  VodPlayerScreenViewModel::Options options;
  options.startTimeout = 1500ms;
  open(title, std::move(options));
  ASSERT_TRUE(waitUntil([&] { return !screen->starting(); }, 20000));
  // The controller's time-out text, read once more as the playback failure it is.
  EXPECT_EQ(screen->errorText(),
            QStringLiteral("Conținutul nu poate fi redat momentan. (PLAY-001)"));
  EXPECT_EQ(screen->videoState(), VodPlayerScreenViewModel::VideoLayer::Error);
  EXPECT_FALSE(screen->controller()->player());
  // The resolve and the player both asked for the title.
  EXPECT_GE(session->fixture().panel.requests(moviePath(title)).size(), 2u);
  EXPECT_TRUE(screen->overlayVisible());
  EXPECT_TRUE(leaves());
  EXPECT_EQ(gate.activeKind(), playback::ActivePlayerKind::none);
}

TEST_F(VodPlayerScreenStart, ABackendThatFailsTheTitleHandsItToTheSecondRoute) {
  {
    panel::IptvRoutesCacheDao routes(*session->fixture().database);
    blockingWait(
        routes.replaceCatalog({{"second", backup.baseUrl(), std::nullopt, 0}}, 2, std::nullopt));
  }
  auto* selector = c().read(frame::backendSelectorServiceProvider);
  frame::bumpIptvRouteCatalogRefresh(c());
  ASSERT_TRUE(waitUntil(
      [&] {
        return selector->endpoints().size() == 2 && !selector->isProbing() &&
               selector->healthResults().size() == 2;
      },
      15000));
  // Whichever route is active first answers 500 for the title; the other one plays it.
  const std::string first = c().read(frame::iptvServerBaseUrlProvider).value_or("");
  test_panel::TestPanel& failing = first == backup.baseUrl() ? backup : session->fixture().panel;
  test_panel::TestPanel& answering = first == backup.baseUrl() ? session->fixture().panel : backup;
  const data::VodStream title = movie();
  failing.setFault(moviePath(title), test_panel::PanelFault::withStatus(500));

  // The route badge over the player, as its page makes it.
  live::RouteIndicatorBadge badge(&c());
  VodPlayerScreenViewModel::Options options;
  options.runtime = timeline.runtime(players.factory());
  open(title, std::move(options));
  ASSERT_TRUE(waitUntil([&] { return !screen->starting(); }, 20000));
  EXPECT_TRUE(screen->errorText().isEmpty()) << screen->errorText().toStdString();
  EXPECT_TRUE(screen->ready());
  EXPECT_FALSE(failing.requests(moviePath(title)).empty());
  ASSERT_EQ(players.opened.size(), 1u);
  EXPECT_TRUE(players.opened.front()->uri.startsWith(QString::fromStdString(answering.baseUrl())))
      << players.opened.front()->uri.toStdString();
  // The controller's addresses are the second route's from now on.
  EXPECT_EQ(screen->controller()->urls().serverUrl(), answering.baseUrl());
  EXPECT_NE(c().read(frame::iptvServerBaseUrlProvider).value_or(""), first);
  // The badge names the route by its place and its latency only: no account, no address.
  ASSERT_TRUE(waitUntil([&] { return badge.shown(); }, 5000));
  const QRegularExpression place(QStringLiteral("^[1-9][0-9]*$"));
  const QRegularExpression latency(QStringLiteral("^([0-9]+ ms|\u2014)$"));
  EXPECT_TRUE(place.match(badge.routeText()).hasMatch()) << qPrintable(badge.routeText());
  EXPECT_TRUE(latency.match(badge.latencyText()).hasMatch()) << qPrintable(badge.latencyText());
  for (const QString& text : {badge.routeText(), badge.latencyText()}) {
    EXPECT_FALSE(text.contains(QLatin1String(panel::test::kUser))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1String(panel::test::kPassword))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1String("127.0.0.1"))) << qPrintable(text);
  }
  EXPECT_TRUE(leaves());
}

}  // namespace
}  // namespace tarvio::vod
