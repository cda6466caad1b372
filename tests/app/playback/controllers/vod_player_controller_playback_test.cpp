// VodPlayerController over the real address resolver and the loopback media server: libmpv
// players, and scripted players where only the addresses matter.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include "app/playback/playback_test_env.h"
#include "catalogue/vod_repository.h"
#include "data/local/app_settings_dao.h"
#include "data/local/database_helper.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "launched.h"
#include "panel/backend/backend_device_telemetry.h"
#include "panel/backend/store/backend_device_telemetry_dao.h"
#include "panel/playback_url_resolver.h"
#include "panel/user_agent_service.h"
#include "playback/app_video_controller.h"
#include "playback/controllers/vod_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_player.h"
#include "support/coro/blocking_wait.h"
#include "support/coro/wakeup.h"
#include "support/log_capture.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::MediaAsset;

// Holds every character that changes a path or a query when it is not encoded.
constexpr const char* kPassword = "Vo&d=p+ss/S3cr3t#q";
constexpr const char* kUser = "filmfan";
// What UserAgentMode::vlc, set in the fixture's constructor, has to produce. The player's headers
// and the requests the server received are both compared with it.
constexpr const char* kVlc = "VLC/3.0.20 LibVLC/3.0.20";

// Event-loop waits that flush() ends early, so that no saver or audio check outlives its test.
class FlushableDelay {
 public:
  ~FlushableDelay() { flush(); }

  // A wait ends when its timer fires or when flush() notifies the same Wakeup, whichever comes
  // first. The returned lambda owns a share of the list, so a runtime can keep a copy of it.
  PlaybackDelay delay() const {
    return [pending = m_pending](std::chrono::milliseconds ms) -> QCoro::Task<void> {
      auto wake = std::make_shared<support::Wakeup>();
      QTimer timer;
      timer.setSingleShot(true);
      QObject::connect(&timer, &QTimer::timeout, [wake] { wake->notify(); });
      // Done before the co_await: the captured list belongs to the lambda object, not to the
      // coroutine's frame, while wake and timer are locals that live on in the frame.
      pending->push_back(wake);
      timer.start(ms);
      co_await *wake;
    };
  }

  // A woken coroutine may go straight into its next wait, so one pass is not enough. Each of the
  // 20 rounds wakes what is listed, empties the list and turns the event loop for 20 ms, in which
  // new waits can be added for the next round. A flush therefore costs about 400 ms.
  void flush() {
    for (int round = 0; round < 20; ++round) {
      for (const auto& weak : *m_pending) {
        // A pointer that no longer locks belongs to a wait that ended by its timer, so there is
        // nothing to wake.
        if (auto wake = weak.lock()) wake->notify();
      }
      m_pending->clear();
      testing::spin(20ms);
    }
  }

 private:
  // Shared with the delays handed out, so the list lives as long as the last of them. The entries
  // are weak, so the list does not keep a finished wait's Wakeup alive.
  std::shared_ptr<std::vector<std::weak_ptr<support::Wakeup>>> m_pending =
      std::make_shared<std::vector<std::weak_ptr<support::Wakeup>>>();
};

// Puts a real database, resolver, user agent service, gate and telemetry around the media server,
// and leaves the choice between libmpv and scripted players to the test. The member order matters:
// the settings, the telemetry and the metrics reader are built on the database, and the resolver
// on the user agent service, so the later ones must also be destroyed first.
class VodPlaybackTest : public ::testing::Test {
 protected:
  VodPlaybackTest() : server(testing::mediaServer({MediaAsset::vod})) {
    auto db = blockingWait(database.database());
    db->execute(
        "INSERT INTO accounts (server_url, username, password) VALUES ('http://a.tv', 'x', '')");
    // The new row's id ties both ends together: the telemetry is configured to write for this
    // account and samples() reads the same one back.
    account = db->lastInsertRowId();
    telemetry->configure(account, "Edge", "b1", {}, true);
    userAgent.applySettings(std::nullopt, data::UserAgentMode::vlc);
  }
  // The order counts. Pending waits end first, while the members their coroutines may use still
  // exist. The routes are then reset, because the server is only referenced here and outlives the
  // test. Last, the whole captured log is searched, so every test of this fixture also proves that
  // the password was logged neither raw nor encoded.
  ~VodPlaybackTest() override {
    waits.flush();
    server.setVodRoutes({});
    const auto text = log.text().toStdString();
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    EXPECT_EQ(text.find(data::PlaybackUrls::encodeCredential(kPassword)), std::string::npos);
  }

  // The failover answers false, so a failed start is not repeated unless a test replaces it. Both
  // callbacks capture the fixture and record what they are given, so a controller made from this
  // title must not outlive the fixture.
  VodPlayerController::Title title(std::int64_t id, std::string type, std::string extension) {
    VodPlayerController::Title t{
        .stream = data::VodStream{},
        .urls = data::PlaybackUrls(server.url(""), kUser, kPassword),
        .failover = [this](QString reason) -> QCoro::Task<bool> {
          failoverReasons.push_back(reason);
          co_return false;
        },
        .progress = [this](std::int64_t position, std::int64_t duration) -> QCoro::Task<void> {
          saved.emplace_back(position, duration);
          co_return;
        },
    };
    t.stream.streamId = id;
    t.stream.streamType = std::move(type);
    t.stream.containerExtension = std::move(extension);
    return t;
  }

  // libmpv players on the event loop, with waits the test ends.
  ControllerRuntime realRuntime() const {
    ControllerRuntime runtime;
    runtime.delay = waits.delay();
    return runtime;
  }

  // The runtime passed in decides between real and scripted players. The telemetry is set after
  // the move, since it would otherwise be overwritten, and so both kinds of runtime report to the
  // same account. The pointers are borrowed from the fixture.
  VodPlayerController::Services services(ControllerRuntime runtime) {
    VodPlayerController::Services s;
    s.resolver = &resolver;
    s.userAgentService = &userAgent;
    s.gate = &gate;
    s.runtime = std::move(runtime);
    s.runtime.services.deviceTelemetry = telemetry;
    return s;
  }

  std::vector<panel::BackendDeviceMetricRow> samples() {
    return blockingWait(metrics.listForAccount(account));
  }

  tarvio::test::LogCapture log;
  FlushableDelay waits;
  test_panel::MediaServer& server;
  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  data::AppSettingsDao settings{database};
  panel::UserAgentService userAgent{&settings};
  panel::PlaybackUrlResolver resolver{&userAgent, {}, 2s};
  GlobalPlaybackGate gate;
  std::shared_ptr<panel::BackendDeviceTelemetry> telemetry =
      std::make_shared<panel::BackendDeviceTelemetry>(database);
  panel::BackendDeviceTelemetryDao metrics{database};
  std::int64_t account = 0;
  std::vector<QString> failoverReasons;
  std::vector<std::pair<std::int64_t, std::int64_t>> saved;
};

TEST_F(VodPlaybackTest, AMovieBehindARedirectChainResumesAtItsPositionWithTheAskedUserAgent) {
  server.setVodRoutes({.redirectHops = 3, .redirectStatus = 302, .missingIds = {}});
  auto t = title(77, "movie", "mp4");
  t.startPositionSecs = 2;
  VodPlayerController controller(std::move(t), services(realRuntime()));
  blockingWait(controller.initialize());
  ASSERT_FALSE(controller.error()) << *controller.error();
  auto player = controller.player();
  ASSERT_TRUE(player);
  ASSERT_TRUE(controller.diagnostics());
  const auto& diagnostics = *controller.diagnostics();
  EXPECT_TRUE(diagnostics.success);
  EXPECT_EQ(diagnostics.kind, "vod");
  EXPECT_EQ(diagnostics.formatLabel, "MP4");
  EXPECT_EQ(diagnostics.playerUserAgent, kVlc);
  // Three redirects link four addresses: the chain counts the entry address as well as the final
  // one, which is the address the player gets.
  EXPECT_EQ(diagnostics.redirectChain.size(), 4u);
  EXPECT_EQ(controller.playAddress(),
            QString::fromStdString(server.url("/vod-hop/0/movie/77.mp4")));
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::vod);
  EXPECT_EQ(gate.record().decoder, "libmpv");

  // As a surface would: the picture on, which also gives the first-frame metric.
  blockingWait(player->mpvPlayer()->enableVideo());
  ASSERT_TRUE(testing::waitUntil([&] { return player->value().position > 0ms; }));
  // The lower bound shows that the film resumed at 2 s instead of playing from its beginning. The
  // upper bound is the film's whole length, the same 4 s that is saved as the duration at the end.
  EXPECT_GE(player->value().position, 2s);
  EXPECT_LE(player->value().position, 4s);
  // The metric is written apart from the player's progress, so a moving position does not mean
  // that the row is stored yet. Polling the table waits for it.
  ASSERT_TRUE(testing::waitUntil([&] {
    for (const auto& row : samples()) {
      if (row.metricType == data::BackendDeviceMetricType::vodStartup) return true;
    }
    return false;
  }));

  const auto fileRequests = server.requestsTo("/vod-hop/0/movie/77.mp4");
  // Without this check the loop below would pass on an empty list and prove nothing about the
  // header.
  ASSERT_FALSE(fileRequests.empty());
  for (const auto& request : fileRequests) EXPECT_EQ(request.header("User-Agent"), kVlc);

  blockingWait(controller.stopImmediately());
  EXPECT_TRUE(player->isDisposed());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
  // The stop makes the one save of this test. Values are whole seconds, so a film resumed at 2 s
  // can give no less than 2.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_GE(saved[0].first, 2);
  EXPECT_EQ(saved[0].second, 4);
  EXPECT_TRUE(failoverReasons.empty());
}

TEST_F(VodPlaybackTest, AMissingMovieAsksTheFailoverThenShowsTheMessage) {
  // The 404 is the stream id of the title below, listed here as missing; the redirect before it
  // still works.
  server.setVodRoutes({.redirectHops = 1, .redirectStatus = 302, .missingIds = {404}});
  VodPlayerController controller(title(404, "movie", "mkv"), services(realRuntime()));
  blockingWait(controller.initialize());
  // One question and a false answer end the start, so the reason is recorded once and the message
  // is shown at once.
  EXPECT_EQ(failoverReasons, std::vector<QString>{"vod_connect"});
  ASSERT_TRUE(controller.error());
  EXPECT_EQ(*controller.error(), "Conectarea a eșuat. (NET-002)");
  EXPECT_FALSE(controller.player());
  EXPECT_FALSE(controller.loading());
  // The resolve failed before the gate was claimed.
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
  // Tries are counted from zero in the log, so this is the first and only one.
  EXPECT_TRUE(log.text().contains("[VOD] playback failed (try 0)"));
  EXPECT_TRUE(server.connections().connections().empty());
}

// The resolver really follows the redirect while the player is scripted, so the test can read
// exactly which address, headers and options a player would have been opened with.
TEST_F(VodPlaybackTest, MoviesAndEpisodesOpenTheirOwnAddressForms) {
  struct Case {
    const char* name;
    std::int64_t id;
    const char* type;
    const char* extension;
    const char* finalPath;
  };
  const Case cases[] = {
      {"movie", 5, "movie", "mp4", "/vod-hop/0/movie/5.mp4"},
      {"episode", 8, "series_episode", "mkv", "/vod-hop/0/series/8.mkv"},
  };
  server.setVodRoutes({.redirectHops = 1, .redirectStatus = 302, .missingIds = {}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeTimeline timeline;
    testing::FakePlayers players(timeline);
    VodPlayerController controller(title(c.id, c.type, c.extension),
                                   services(timeline.runtime(players.factory())));
    auto start = testing::launch(controller.initialize());
    // The resolve runs on the event loop; the player then opens on the timeline.
    ASSERT_TRUE(testing::waitUntil([&] { return !players.opened.empty(); }));
    timeline.advance(200ms);
    ASSERT_TRUE(start->done);
    const auto& opened = *players.opened.back();
    // With one hop the final address is already /vod-hop/0/. The player must get this one and not
    // the entry address, which only the diagnostics keep.
    EXPECT_EQ(opened.uri, QString::fromStdString(server.url(c.finalPath)));
    EXPECT_FALSE(opened.isHls);
    EXPECT_FALSE(opened.options.desktopLivePlayback);
    EXPECT_EQ(opened.headers, (HttpHeaders{{"User-Agent", kVlc}}));
    EXPECT_EQ(controller.diagnostics()->entryUrl,
              std::string("http://127.0.0.1:") + std::to_string(server.port()) + "/" +
                  (std::string(c.type) == "movie" ? "movie" : "series") + "/***/***/" +
                  std::to_string(c.id) + "." + c.extension);
    controller.dispose();
    // dispose() returns before its stop has finished. Settling lets the rest run while the
    // timeline and the players, which are local to the loop, still exist.
    timeline.settle();
  }
}

TEST_F(VodPlaybackTest, ABlankOrMissingLocalFileFallsBackToTheNetworkAddress) {
  // Three ways to have no usable file: only spaces, a name that does not exist, and a directory.
  // The last one does exist, so a check for mere existence would take it for a film.
  const QString paths[] = {QStringLiteral("   "), dir.filePath("gone.mp4"), dir.path()};
  for (const auto& path : paths) {
    SCOPED_TRACE(path.toStdString());
    testing::FakeTimeline timeline;
    testing::FakePlayers players(timeline);
    auto t = title(9, "movie", "mp4");
    t.localFilePath = path;
    VodPlayerController controller(std::move(t), services(timeline.runtime(players.factory())));
    auto start = testing::launch(controller.initialize());
    ASSERT_TRUE(testing::waitUntil([&] { return !players.opened.empty(); }));
    timeline.advance(200ms);
    ASSERT_TRUE(start->done);
    // This test sets no redirects, so the player gets the entry address itself with the real
    // credentials. The password has to be encoded here: its raw slash would add a path segment and
    // its # would cut the address short.
    EXPECT_EQ(players.opened.back()->uri,
              QString::fromStdString(server.url("/movie/") + kUser) + "/" +
                  QString::fromStdString(data::PlaybackUrls::encodeCredential(kPassword)) +
                  "/9.mp4");
    EXPECT_EQ(controller.diagnostics()->kind, "vod");
    controller.dispose();
    timeline.settle();
  }
}

TEST_F(VodPlaybackTest, TheTryAfterABackendSwitchBuildsItsAddressFromTheNewAccountAddresses) {
  testing::FakeTimeline timeline;
  testing::FakePlayers players(timeline);
  auto t = title(12, "movie", "mp4");
  // A backend that refuses connections: the resolve fails, nothing is claimed.
  t.urls = data::PlaybackUrls("http://127.0.0.1:9", kUser, kPassword);
  // The failover needs the controller, but the controller is built from the title that already
  // holds the failover. The pointer breaks this circle and has to be filled in before
  // initialize(), which may call the failover.
  VodPlayerController* self = nullptr;
  int released = 0;
  t.failover = [&](QString reason) -> QCoro::Task<bool> {
    failoverReasons.push_back(reason);
    // The addresses are replaced before the answer. True leads straight to the next try, which
    // must already build its address from the new ones.
    self->setUrls(data::PlaybackUrls(server.url(""), kUser, kPassword));
    co_return true;
  };
  auto s = services(timeline.runtime(players.factory()));
  s.releaseAll = [&released]() -> QCoro::Task<void> {
    ++released;
    co_return;
  };
  VodPlayerController controller(std::move(t), std::move(s));
  self = &controller;
  auto start = testing::launch(controller.initialize());
  ASSERT_TRUE(testing::waitUntil([&] { return !players.opened.empty(); }));
  timeline.advance(200ms);
  ASSERT_TRUE(start->done);
  EXPECT_EQ(failoverReasons, std::vector<QString>{"vod_connect"});
  // The release runs once, between the failed try and the second one.
  EXPECT_EQ(released, 1);
  // The first try ended in the resolve and never asked for a player, so the only one made belongs
  // to the second try.
  ASSERT_EQ(players.opened.size(), 1u);
  EXPECT_TRUE(players.opened[0]->uri.startsWith(QString::fromStdString(server.url("/movie/"))));
  EXPECT_TRUE(controller.player());
  EXPECT_FALSE(controller.error());
  controller.dispose();
  timeline.settle();
}

TEST_F(VodPlaybackTest, AStopWhileThePlayerIsStillOpeningLeavesNothingBehind) {
  testing::FakeTimeline timeline;
  testing::FakePlayers players(timeline);
  // The factory itself takes 2 s to hand over the player. The stop below therefore comes when the
  // gate is already claimed but the controller has no player yet that it could dispose.
  players.openDelay = [](const QString&) { return 2s; };
  VodPlayerController controller(title(6, "movie", "mp4"),
                                 services(timeline.runtime(players.factory())));
  auto start = testing::launch(controller.initialize());
  // The resolve needs the real event loop, which waitUntil turns. The claimed gate is the sign
  // that it is over and that the start now waits on the timeline.
  ASSERT_TRUE(testing::waitUntil([&] { return gate.activeKind() == ActivePlayerKind::vod; }));
  auto stop = testing::launch(controller.stopImmediately());
  timeline.advance(0ms);
  ASSERT_TRUE(stop->done);
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
  // A later start of another kind holds the gate when the late player arrives.
  blockingWait(gate.claim(ActivePlayerKind::live, QStringLiteral("TS"), std::nullopt));
  // The player arrives after the stop. The interrupted start has to dispose it itself, without
  // keeping it, and must leave the gate alone, since that now belongs to the live player.
  timeline.advance(2s);
  ASSERT_TRUE(start->done);
  ASSERT_EQ(players.opened.size(), 1u);
  EXPECT_TRUE(players.opened[0]->isDisposed());
  EXPECT_FALSE(controller.player());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::live);
  EXPECT_FALSE(controller.error());
  timeline.settle();
}

TEST_F(VodPlaybackTest, AMovieWithoutAProgressCallbackSavesThroughTheRepository) {
  catalogue::VodRepository repository(account, {server.url(""), kUser, kPassword},
                                      data::PlaybackUrls(server.url(""), kUser, kPassword), false,
                                      database);
  const QString file = dir.filePath("movie.mp4");
  // The file has to exist, or the controller would fall back to the network address. Its content
  // does not matter to a scripted player.
  std::ofstream(file.toStdString()) << "media";
  testing::FakeTimeline timeline;
  testing::FakePlayers players(timeline);
  players.script = [](const QString&) {
    testing::FakePlayerScript script;
    // The player reports 3,000 s and the title below knows 5,400 s, so the stored duration shows
    // which of the two is used.
    script.durationMs = 3'000'000;
    return script;
  };
  auto t = title(88, "movie", "mp4");
  t.progress = {};
  t.localFilePath = file;
  t.knownDurationSecs = 5400;
  t.stream.name = "Film";
  auto s = services(timeline.runtime(players.factory()));
  s.repository = &repository;
  VodPlayerController controller(std::move(t), std::move(s));
  auto start = testing::launch(controller.initialize());
  // No event loop wait is needed before this step: a local file has no address to resolve, so the
  // start runs on the timeline alone.
  timeline.advance(200ms);
  ASSERT_TRUE(start->done);
  // Long enough for the saver's first round, at which the film has played about 15 s.
  timeline.advance(15s);
  std::optional<data::ContinueWatchingEntry> stored;
  // The timeline does not drive the database, so the stored row is polled for instead of being
  // read once.
  ASSERT_TRUE(testing::waitUntil([&] {
    stored = blockingWait(repository.getContinueProgress(88));
    return stored.has_value();
  }));
  EXPECT_EQ(stored->positionSecs, 15);
  EXPECT_EQ(stored->durationSecs, 5400);
  EXPECT_EQ(controller.lastSavedPositionSecs(), 15);
  controller.dispose();
  timeline.settle();
}

}  // namespace
}  // namespace tarvio::playback
