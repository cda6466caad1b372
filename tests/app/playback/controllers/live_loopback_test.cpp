// The live and preview controllers on real libmpv players over the loopback media server.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDateTime>

#include "app/catalogue/live_rules_fixture.h"
#include "launched.h"
#include "playback/controllers/channel_preview_controller.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/mpv_player.h"
#include "playback/playback_connection_registry.h"
#include "playback_test_env.h"
#include "support/coro/blocking_wait.h"
#include "support/log_capture.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using catalogue::test::channel;
using data::LiveStream;
using test_panel::MediaAsset;
using test_panel::MediaServer;
using test_panel::MediaServerOptions;

constexpr const char* kUser = "loopuser";
constexpr const char* kPassword = "Pw-7f3kq9";
constexpr const char* kAgent = "TarvioLoopback/2.0";

// Switches video on for every new player the controller shows, as the screen's surface does.
template <typename Controller>
void attachSurface(const std::shared_ptr<Controller>& controller) {
  // Address of the last player handled, kept for comparison, so that repeated notifications about
  // one player ask for video once.
  auto shown = std::make_shared<const AppVideoController*>(nullptr);
  // The controller keeps the listener, so a shared pointer captured here would form a cycle and
  // TearDown() would wait in vain for the controller to go.
  std::weak_ptr<Controller> weak = controller;
  controller->addListener([weak, shown] {
    auto self = weak.lock();
    if (!self) return;
    const auto& player = self->controller();
    // These returns come before `shown` is set, so a player whose mpvPlayer() is still null is
    // tried again at the next notification.
    if (!player || player.get() == *shown || player->isDisposed() || !player->mpvPlayer()) return;
    *shown = player.get();
    testing::launch(player->mpvPlayer()->enableVideo());
  });
}

class LiveLoopbackTest : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    testing::mediaServer({MediaAsset::liveTsGop05, MediaAsset::liveHls});
    MediaServerOptions options;
    options.panelUser = kUser;
    options.panelPassword = kPassword;
    server = std::make_unique<MediaServer>(testing::mediaLibrary(), options);
  }
  void TearDown() override {
    // The controllers' last timed steps end on their own (after at most a few seconds).
    std::weak_ptr<LivePlayerController> liveGone = live;
    std::weak_ptr<ChannelPreviewController> previewGone = preview;
    if (live) live->dispose();
    if (preview) preview->dispose();
    live.reset();
    preview.reset();
    // The fixture's pointers are reset above, so this waits for whatever else still owns the
    // controllers. The registry and the server go after that, because players read from the server
    // until they are released.
    EXPECT_TRUE(testing::waitUntil([&] { return liveGone.expired() && previewGone.expired(); }));
    support::blockingWait(PlaybackConnectionRegistry::releaseAll());
    server.reset();
    LiveRulesTest::TearDown();
  }

  data::PlaybackUrls urls() const {
    return data::PlaybackUrls(server->url(""), account.first, account.second);
  }
  // The panel's stream routes serve this account from now on (and only it).
  void useAccount(std::string user, std::string password) {
    // Stored before the options copy it. Call this before makeLive(): urls() reads the server
    // address and the account when the controller is made, so an existing controller would keep
    // the old ones.
    account = {std::move(user), std::move(password)};
    MediaServerOptions options;
    options.panelUser = account.first;
    options.panelPassword = account.second;
    server = std::make_unique<MediaServer>(testing::mediaLibrary(), options);
  }

  void makeLive() {
    LivePlayerOptions options;
    options.playbackUrls = urls();
    options.userAgent = kAgent;
    options.runtime.gate = &gate;
    live = LivePlayerController::create(std::move(options));
    attachSurface(live);
  }

  // Gives real loading and decoding up to 20 s; callers assert the result, as a timeout does not
  // stop the test by itself.
  bool ready() {
    return testing::waitUntil([&] { return live->isReady(); }, 20s);
  }

  std::pair<std::string, std::string> account{kUser, kPassword};
  std::unique_ptr<MediaServer> server;
  GlobalPlaybackGate gate;
  std::shared_ptr<LivePlayerController> live;
  std::shared_ptr<ChannelPreviewController> preview;
};

// Starts at index 0 and zaps twice, so the three channels are requested as 11, 12, 13. The
// server's own connection log then proves the order and that the streams did not overlap.
TEST_F(LiveLoopbackTest, ZapsThroughThreeChannelsOneStreamAtATime) {
  test::LogCapture everything;
  makeLive();
  const std::vector<LiveStream> list{channel(11, "Unu"), channel(12, "Doi"), channel(13, "Trei")};
  testing::launch(live->playStream(list, 0));
  ASSERT_TRUE(ready());
  for (int zap = 0; zap < 2; ++zap) {
    auto next = testing::launch(live->nextChannel());
    // The zap's own task is waited for first, so that ready() does not judge the state the
    // previous channel left.
    ASSERT_TRUE(testing::waitUntil([&] { return next->done; }, 20s));
    next->rethrow();
    ASSERT_TRUE(ready()) << "zap " << zap;
    EXPECT_TRUE(live->controller()->value().hasPicture());
  }
  EXPECT_EQ(live->currentStream()->streamId, 13);

  std::vector<std::string> labels;
  const auto connections = server->streamConnections();
  for (const auto& c : connections) labels.push_back(c.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"live 11", "live 12", "live 13"}));
  // Each stream connection was closed before the next one opened.
  for (std::size_t i = 1; i < connections.size(); ++i) {
    // Asserted, not expected, because the next line dereferences the close time.
    ASSERT_TRUE(connections[i - 1].closed) << i;
    EXPECT_LE(*connections[i - 1].closed, connections[i].opened) << i;
  }
  for (const auto& request : server->requests()) {
    if (request.path.rfind("/live/", 0) == 0) {
      EXPECT_EQ(request.header("User-Agent"), kAgent);
    }
  }
  // After two zaps the registry still tracks one player, the current one, and neither of the two
  // before it.
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 1);
  EXPECT_FALSE(everything.text().contains(QString::fromLatin1(kPassword)));
}

TEST_F(LiveLoopbackTest, AnAccountWithAnyCharacterPlaysAndNoLogLineHoldsItsTexts) {
  const std::string user = "u{|}^`1";
  // Mixes quotes, angle brackets, a backslash and non-ASCII characters, so the address must carry
  // it encoded.
  const std::string password = "Hx7\"'<b>\\ü€😀x";
  useAccount(user, password);
  test::LogCapture everything;
  makeLive();
  const std::vector<LiveStream> list{channel(11, "Unu"), channel(12, "Doi")};
  testing::launch(live->playStream(list, 0));
  ASSERT_TRUE(ready());
  auto next = testing::launch(live->nextChannel());
  ASSERT_TRUE(testing::waitUntil([&] { return next->done; }, 20s));
  next->rethrow();
  ASSERT_TRUE(ready());
  std::vector<std::string> labels;
  for (const auto& c : server->streamConnections()) labels.push_back(c.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"live 11", "live 12"}));

  // Shows that the capture holds log lines at all; with an empty text the checks below would pass
  // without proving anything.
  ASSERT_TRUE(everything.text().contains(QStringLiteral("open")));
  // The second form is the password from its first double quote on: find returns 3, so the first
  // three characters are dropped. It catches a log line where the part before the quote is masked
  // and the rest is left.
  const std::string forms[] = {password, password.substr(password.find('"')), user,
                               data::PlaybackUrls::encodeCredential(password),
                               data::PlaybackUrls::encodeCredential(user)};
  for (const auto& form : forms) {
    EXPECT_FALSE(everything.text().contains(QString::fromStdString(form)))
        << form << " in\n"
        << everything.text().toStdString();
  }
}

TEST_F(LiveLoopbackTest, PlaysAnArchivedProgramme) {
  makeLive();
  LiveStream archive = channel(21, "Arhiva HD");
  archive.tvArchive = true;
  archive.tvArchiveDuration = 3;
  data::EpgEntry programme;
  programme.title = "Jurnal";
  // The programme began three hours ago and, with a length of 1800 s, ended two and a half hours
  // ago, so it is over when it is asked for.
  const QDateTime start = QDateTime::currentDateTime().addSecs(-3 * 3600);
  // The text sets the seconds to 00 while startTimestamp keeps them, so the two can differ by up
  // to 59 s.
  programme.start = start.toString(QStringLiteral("yyyy-MM-dd HH:mm:00")).toStdString();
  programme.startTimestamp = start.toSecsSinceEpoch();
  programme.stopTimestamp = programme.startTimestamp + 1800;
  testing::launch(live->playCatchup(archive, programme, {archive}, 0));
  ASSERT_TRUE(ready());
  EXPECT_EQ(live->catchupEntry()->title, "Jurnal");
  const auto connections = server->streamConnections();
  ASSERT_FALSE(connections.empty());
  EXPECT_EQ(connections.back().label, "archive 21");
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::live);
}

TEST_F(LiveLoopbackTest, APreviewHandedOverPlaysOnWithoutANewRequest) {
  test::LogCapture everything;
  ChannelPreviewOptions options;
  options.runtime.gate = &gate;
  options.mutePreviewAudio = true;
  preview = ChannelPreviewController::create(urls(), kAgent, options);
  attachSurface(preview);
  const LiveStream row = channel(31, "Previzualizare");
  testing::launch(preview->startPreviewNow(row));
  ASSERT_TRUE(testing::waitUntil(
      [&] { return preview->controller() && preview->controller()->value().hasPicture(); }, 20s));
  // Counted after the picture has arrived, so that the preview's own opening requests are not
  // taken for new ones below.
  const auto requestsBefore = server->requests().size();

  auto handoff = preview->takeHandoffFor(row);
  ASSERT_TRUE(handoff);
  makeLive();
  auto adopt = testing::launch(live->adoptPreviewHandoff(*handoff, {row}, 0));
  ASSERT_TRUE(testing::waitUntil([&] { return adopt->done; }, 10s));
  adopt->rethrow();
  EXPECT_TRUE(live->isReady());
  EXPECT_EQ(live->controller(), handoff->controller);
  // Keeps events running for a while, so that a late dispose of the handed-over player or a second
  // request would show in the checks.
  testing::spin(500ms);
  EXPECT_FALSE(handoff->controller->isDisposed());
  EXPECT_TRUE(handoff->controller->value().isPlaying);
  EXPECT_EQ(server->requests().size(), requestsBefore);
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::live);
  EXPECT_EQ(gate.record().label, "preview handoff");
  EXPECT_FALSE(everything.text().contains(QString::fromLatin1(kPassword)));
}

TEST_F(LiveLoopbackTest, InTheHlsModeTheLiveAddressPlaysAsHls) {
  // The .ts form redirects to the live playlist.
  MediaServerOptions options;
  options.panelUser = kUser;
  options.panelPassword = kPassword;
  options.panelLiveAsHls = true;
  // Replaces the fixture's server before urls() is read for the preview.
  server = std::make_unique<MediaServer>(testing::mediaLibrary(), options);
  ChannelPreviewOptions previewOptions;
  previewOptions.runtime.gate = &gate;
  preview = ChannelPreviewController::create(urls(), kAgent, previewOptions);
  attachSurface(preview);
  testing::launch(preview->startPreviewNow(channel(41, "HLS")));
  ASSERT_TRUE(testing::waitUntil(
      [&] { return preview->controller() && preview->controller()->value().hasPicture(); }, 25s));
  // The literal path repeats kUser and kPassword and must change with them; the id 41 comes from
  // the channel above.
  EXPECT_FALSE(server->requestsTo("/live/loopuser/Pw-7f3kq9/41.m3u8").empty());
}

TEST_F(LiveLoopbackTest, ThePanelRoutesAnswerTheAccountsAddressFormsOnly) {
  MediaServerOptions hlsOptions;
  hlsOptions.panelUser = kUser;
  hlsOptions.panelPassword = kPassword;
  hlsOptions.panelLiveAsHls = true;
  MediaServer hls(testing::mediaLibrary(), hlsOptions);
  struct Case {
    const MediaServer* server;
    std::string path;
    int status;
    std::string has;  // in the Location header or the body
  };
  // Hides the fixture's `account` pair within this test.
  const std::string account = std::string("/live/") + kUser + "/" + kPassword;
  const Case cases[] = {
      {server.get(), "/live/" + std::string(kUser) + "/wrong/5.ts", 401, ""},
      {&hls, account + "/41.ts", 302, "41.m3u8"},
      {&hls, account + "/41.m3u8", 200, "seg/"},
      {server.get(), account + "/41.m3u8", 200, "#EXTM3U"},
      {server.get(),
       "/streaming/timeshift.php?username=" + std::string(kUser) + "&password=" + kPassword +
           "&stream=3",
       401, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // This client does not follow redirects by default, so the 302 and its Location header can be
    // checked.
    httplib::Client client("127.0.0.1", c.server->port());
    const auto answer = client.Get(c.path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    // Joined so that one `has` text can be looked for in either place.
    const std::string seen = answer->get_header_value("Location") + answer->body;
    EXPECT_NE(seen.find(c.has), std::string::npos);
  }

  // A paced stream is logged from its open to the client's close.
  httplib::Client client("127.0.0.1", server->port());
  std::size_t received = 0;
  // Returning false cancels the download, which makes Get() report a failure, so its result is not
  // checked. The last chunk may take the count past 20,000.
  client.Get(account + "/8.ts", [&](const char*, std::size_t length) {
    received += length;
    return received < 20'000;
  });
  EXPECT_GE(received, 20'000u);
  // The server may notice the closed connection some time after the client left, so the log is
  // polled.
  ASSERT_TRUE(testing::waitUntil([&] {
    const auto log = server->streamConnections();
    return !log.empty() && log.back().closed.has_value();
  }));
  EXPECT_EQ(server->streamConnections().back().label, "live 8");
}

}  // namespace
}  // namespace tarvio::playback
