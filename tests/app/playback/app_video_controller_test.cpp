#include "playback/app_video_controller.h"

#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include <QPointer>
#include <QVariantMap>

#include "playback/mpv_player.h"
#include "playback/playback_connection_registry.h"
#include "playback/player_errors.h"
#include "playback_test_env.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::MediaAsset;
using test_panel::MediaServer;
using testing::mediaServer;
using testing::openNetwork;
using testing::qurl;
using testing::waitUntil;

TEST(AppVideoController, ServerSeesTheUserAgentAndEveryHeaderAsGiven) {
  auto& server = mediaServer({MediaAsset::liveHls});
  const HttpHeaders headers{
      {"User-Agent", "TarvioTests/2.0 (desktop; live)"},
      {"X-Session", "a,b; c=d"},  // a comma must not split the header
      {"Referer", "http://127.0.0.1/browse"},
  };
  auto player = openNetwork(server.url(MediaServer::kLiveHlsPath), true, headers);
  blockingWait(player->initialize());
  blockingWait(player->play());

  const auto isSegment = [](const test_panel::MediaRequest& r) {
    return r.path.starts_with("/hls/seg/");
  };
  ASSERT_TRUE(waitUntil([&] {
    const auto all = server.requests();
    return std::any_of(all.begin(), all.end(), isSegment);
  }));
  for (const auto& request : server.requests()) {
    if (request.path != MediaServer::kLiveHlsPath && !isSegment(request)) continue;
    SCOPED_TRACE(request.path);
    EXPECT_EQ(request.header("User-Agent"), "TarvioTests/2.0 (desktop; live)");
    EXPECT_EQ(request.header("X-Session"), "a,b; c=d");
    EXPECT_EQ(request.header("Referer"), "http://127.0.0.1/browse");
  }
}

TEST(AppVideoController, EngineOptionsFollowThePlayerMode) {
  auto& server = mediaServer({MediaAsset::vod});
  const auto vod = [&](bool live) { return openNetwork(server.url(MediaServer::kVodPath), live); };
  const QString network = "http,https,tls,tcp,crypto";

  struct Case {
    const char* name;
    std::function<std::shared_ptr<AppVideoController>()> open;
    QVariantMap demuxerOptions;
    double cacheSecs;  // 0: libmpv's default, not the live value
    double readaheadSecs;
    double audioBuffer;  // the low-latency profile's value only for live
  };
  const Case cases[] = {
      {"movie over http",
       [&] { return vod(false); },
       {{"seg_max_retry", "5"}, {"strict", "experimental"}, {"protocol_whitelist", network}},
       0,
       1,
       0.2},
      {"live channel",
       [&] { return vod(true); },
       {{"fflags", "+nobuffer+fastseek"}, {"protocol_whitelist", network}},
       3,
       2,
       0},
      {"offline file",
       [&] {
         return blockingWait(AppVideoController::filePath(
             QString::fromStdString(testing::mediaLibrary().file(MediaAsset::vod).string())));
       },
       {{"seg_max_retry", "5"}, {"strict", "experimental"}, {"protocol_whitelist", "file"}},
       0,
       1,
       0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = c.open();
    MpvPlayer* mpv = player->mpvPlayer();
    EXPECT_EQ(mpv->getNode("demuxer-lavf-o").toMap(), c.demuxerOptions);
    EXPECT_EQ(mpv->getString("hwdec"), "no");
    EXPECT_EQ(mpv->getString("vid"), "no");  // until a surface attaches
    EXPECT_EQ(mpv->getString("ytdl"), "no");
    EXPECT_EQ(mpv->getString("load-unsafe-playlists"), "no");
    EXPECT_EQ(mpv->getString("config"), "no");
    EXPECT_EQ(mpv->getString("keep-open"), "yes");
    EXPECT_EQ(mpv->getFlag("pause"), true);
    EXPECT_EQ(mpv->getString("cache"), "yes");
    EXPECT_EQ(mpv->getDouble("network-timeout"), 5.0);
    EXPECT_EQ(mpv->getInt("demuxer-max-bytes"), 33554432);
    EXPECT_EQ(mpv->getInt("demuxer-max-back-bytes"), 33554432);
    EXPECT_EQ(mpv->getString("scale"), "bilinear");
    EXPECT_EQ(mpv->getString("title"), "Tarvio Pro");
    EXPECT_EQ(mpv->getDouble("demuxer-readahead-secs"), c.readaheadSecs);
    EXPECT_EQ(mpv->getDouble("audio-buffer"), c.audioBuffer);
    if (c.cacheSecs > 0) {
      EXPECT_EQ(mpv->getDouble("cache-secs"), c.cacheSecs);
    } else {
      EXPECT_GT(mpv->getDouble("cache-secs").value_or(0), 3.0);
    }
    blockingWait(player->dispose());
  }
}

TEST(AppVideoController, UserAgentGoesThroughItsOwnOptionAndHeadersAsAList) {
  auto& server = mediaServer({MediaAsset::vod});
  auto player = openNetwork(server.url(MediaServer::kVodPath), false,
                            {{"user-agent", "UA, one"}, {"Origin", "http://a"}, {"X-B", "1,2"}});
  MpvPlayer* mpv = player->mpvPlayer();
  EXPECT_EQ(mpv->getString("user-agent"), "UA, one");
  EXPECT_EQ(mpv->getNode("http-header-fields").toList(),
            (QVariantList{"Origin: http://a", "X-B: 1,2"}));
}

TEST(AppVideoController, RefusesHeadersThatCouldInjectLines) {
  auto& server = mediaServer({MediaAsset::vod});
  auto running = openNetwork(server.url(MediaServer::kVodPath), false);
  const HttpHeaders cases[] = {
      {{"X-Token", "abc\r\nX-Injected: 1"}},
      {{"User-Agent", "agent\n"}},
      {{"Referer", QString("a") + QChar(0) + "b"}},
      {{"Bad Name", "value"}},
      {{"X-Evil:", "value"}},
  };
  const auto refusedUrl = server.redirectUrl(server.url(MediaServer::kVodPath));
  for (const auto& headers : cases) {
    SCOPED_TRACE(headers.front().first.toStdString());
    EXPECT_THROW(blockingWait(AppVideoController::networkUrl(false, headers, qurl(refusedUrl), {})),
                 std::invalid_argument);
  }
  // A refused open releases nobody and asks the server nothing.
  EXPECT_FALSE(running->isDisposed());
  testing::spin(200ms);
  EXPECT_TRUE(server.requestsTo(MediaServer::kRedirectPath).empty());
}

TEST(AppVideoController, OpensOnlyHttpAddressesAndAbsoluteLocalFiles) {
  const char* networkCases[] = {
      "av://lavfi:testsrc", "file:///etc/passwd",   "ftp://127.0.0.1/a.ts", "http://",
      "/tmp/movie.mp4",     "udp://127.0.0.1:1234", "memory://data",        ""};
  for (const char* address : networkCases) {
    SCOPED_TRACE(address);
    EXPECT_THROW(blockingWait(AppVideoController::networkUrl(false, {{"User-Agent", "T"}},
                                                             QString::fromUtf8(address), {})),
                 std::invalid_argument);
  }
  const char* fileCases[] = {"movie.mp4", "file:///tmp/movie.mp4", "av://lavfi:testsrc", ""};
  for (const char* path : fileCases) {
    SCOPED_TRACE(path);
    EXPECT_THROW(blockingWait(AppVideoController::filePath(QString::fromUtf8(path))),
                 std::invalid_argument);
  }
}

TEST(AppVideoController, RedirectsAndPlaylistsNeverReachLocalSources) {
  auto& server = mediaServer({MediaAsset::vod, MediaAsset::liveHls});
  const std::string localFile = "file://" + testing::mediaLibrary().file(MediaAsset::vod).string();
  struct Case {
    const char* name;
    std::string url;
    bool live;
    bool plays;
  };
  const Case cases[] = {
      // The control case: a redirect to an http address plays, so the others' silence counts.
      {"redirect to http", server.redirectUrl(server.url(MediaServer::kVodPath)), false, true},
      {"redirect to file", server.redirectUrl(localFile), false, false},
      {"redirect to file, live", server.redirectUrl(localFile), true, false},
      {"redirect to av", server.redirectUrl("av://lavfi:testsrc=size=64x64"), true, false},
      {"hls with file segments, live", server.url(MediaServer::kLocalSegmentsHlsPath), true, false},
      {"hls with file segments", server.url(MediaServer::kLocalSegmentsHlsPath), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = openNetwork(c.url, c.live);
    testing::startWithVideo(player);
    // A refused source ends in an engine error; wait a little longer to be sure nothing plays.
    waitUntil([&] { return player->value().hasPicture() || player->value().hasError; });
    if (!c.plays) testing::spin(500ms);
    EXPECT_EQ(player->value().hasPicture(), c.plays);
    EXPECT_EQ(player->value().hasError, !c.plays);
    blockingWait(player->dispose());
  }
}

TEST(AppVideoController, SeekVolumeAndSpeedReachTheEngine) {
  auto& server = mediaServer({MediaAsset::vod});
  auto player = openNetwork(server.url(MediaServer::kVodPath), false);
  MpvPlayer* mpv = player->mpvPlayer();
  testing::startWithVideo(player);
  ASSERT_TRUE(waitUntil([&] { return player->value().duration > 3s; }));
  EXPECT_EQ(player->value().duration,
            std::chrono::milliseconds(test_panel::MediaLibrary::kVodDurationMs));

  blockingWait(player->setVolume(0.5));
  EXPECT_EQ(mpv->getDouble("volume"), 50.0);
  blockingWait(player->setPlaybackSpeed(1.5));
  EXPECT_EQ(mpv->getDouble("speed"), 1.5);
  EXPECT_THROW(blockingWait(player->setPlaybackSpeed(0)), std::invalid_argument);
  EXPECT_THROW(blockingWait(player->setPlaybackSpeed(-1)), std::invalid_argument);
  EXPECT_EQ(mpv->getDouble("speed"), 1.5);

  blockingWait(player->pause());
  blockingWait(player->seekTo(2500ms));
  ASSERT_TRUE(
      waitUntil([&] { return std::abs(mpv->getDouble("time-pos").value_or(0) - 2.5) < 0.05; }));
  EXPECT_FALSE(player->value().isPlaying);

  // play() keeps the volume: a muted preview stays silent.
  blockingWait(player->setVolume(0));
  blockingWait(player->play());
  EXPECT_EQ(mpv->getDouble("volume"), 0.0);
  EXPECT_TRUE(player->value().isPlaying);
}

TEST(AppVideoController, PublishesThePictureSizeOnceKnownAndOnlyAfterInitialize) {
  auto& server = mediaServer({MediaAsset::vod});
  auto player = openNetwork(server.url(MediaServer::kVodPath), false);
  blockingWait(player->mpvPlayer()->enableVideo());
  blockingWait(player->mpvPlayer()->play());
  ASSERT_TRUE(waitUntil([&] { return player->mpvPlayer()->state().width > 0; }));
  // Engine events before initialize are not reflected.
  EXPECT_EQ(player->value(), AppVideoValue{});

  int notifications = 0;
  player->addListener([&] { ++notifications; });
  blockingWait(player->initialize());
  EXPECT_EQ(notifications, 1);
  const AppVideoValue value = player->value();
  EXPECT_TRUE(value.isInitialized);
  EXPECT_TRUE(value.isPlaying);
  EXPECT_EQ(value.size, (PictureSize{160, 90}));
  EXPECT_DOUBLE_EQ(value.aspectRatio(), 160.0 / 90.0);
  EXPECT_FALSE(value.hasError);
  // Position changes are published without notifying.
  ASSERT_TRUE(waitUntil([&] { return player->value().position > 500ms; }));
  EXPECT_EQ(notifications, 1);
}

TEST(AppVideoController, EngineErrorsSetTheErrorOnceEachAndStay) {
  testing::LogCapture log("Playback");
  // Nothing listens on port 1: the engine reports the refused connection.
  auto player = openNetwork("http://user:secret@127.0.0.1:1/live/user/secret/1.ts", true);
  // The refusal may be reported while the player opens, before initialize(): it is kept.
  int engineErrors = 0;
  QObject::connect(player->mpvPlayer(), &MpvPlayer::errorMessage, [&] { ++engineErrors; });
  int notifications = 0;
  player->addListener([&] { ++notifications; });
  blockingWait(player->initialize());
  blockingWait(player->play());
  ASSERT_TRUE(waitUntil([&] { return player->value().hasError; }));
  testing::spin(300ms);
  const AppVideoValue value = player->value();
  EXPECT_TRUE(value.isInitialized);
  EXPECT_FALSE(value.isPlaying);
  ASSERT_TRUE(value.errorDescription.has_value());
  EXPECT_FALSE(value.errorDescription->contains("secret"));
  EXPECT_EQ(notifications, 1 + engineErrors);  // initialisation, then one per error line
  // The address and the engine's errors are logged, without the account's secrets.
  ASSERT_FALSE(log.lines().empty());
  for (const QString& line : log.lines())
    EXPECT_FALSE(line.contains("secret")) << line.toStdString();
}

TEST(AppVideoController, AnErrorReportedBeforeInitializeIsKept) {
  auto player = openNetwork("http://127.0.0.1:1/live/1.ts", true);  // nothing listens on port 1
  ASSERT_TRUE(waitUntil([&] { return player->value().hasError; }));
  blockingWait(player->initialize());
  EXPECT_TRUE(player->value().isInitialized);
  EXPECT_TRUE(player->value().hasError);
  EXPECT_TRUE(player->value().errorDescription.has_value());
}

TEST(AppVideoController, InitializeTwiceSubscribesOnceAndKeepsTheError) {
  auto player = openNetwork("http://127.0.0.1:1/live/1.ts", true);  // nothing listens on port 1
  int engineErrors = 0;
  QObject::connect(player->mpvPlayer(), &MpvPlayer::errorMessage, [&] { ++engineErrors; });
  int notifications = 0;
  player->addListener([&] { ++notifications; });
  blockingWait(player->initialize());
  blockingWait(player->initialize());
  EXPECT_EQ(notifications, 1);
  blockingWait(player->play());
  ASSERT_TRUE(waitUntil([&] { return player->value().hasError; }));
  testing::spin(300ms);
  EXPECT_EQ(notifications, 1 + engineErrors);  // one notification per error, not two
  blockingWait(player->initialize());
  EXPECT_TRUE(player->value().hasError);
  EXPECT_TRUE(player->value().errorDescription.has_value());
}

TEST(AppVideoController, AnOptionLibmpvRefusesFailsTheOpen) {
  auto& server = mediaServer({MediaAsset::vod});
  struct Case {
    const char* name;
    MpvOption option;
  };
  const Case cases[] = {
      {"misspelled", {"sub-font-sise", "32"}},
      {"bad value", {"sub-font-size", "large"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setMpvOptionOverrides({{"ao", "null"}, c.option});
    try {
      openNetwork(server.url(MediaServer::kVodPath), false);
      ADD_FAILURE() << "the player opened";
    } catch (const MpvError& e) {
      EXPECT_TRUE(std::string(e.what()).find(c.option.name) != std::string::npos) << e.what();
    }
  }
  setMpvOptionOverrides({{"ao", "null"}});
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 0);
}

TEST(AppVideoController, EveryOptionReadsBackAsCreated) {
  auto& server = mediaServer({MediaAsset::vod});
  for (const bool live : {false, true}) {
    SCOPED_TRACE(live ? "desktop live" : "network");
    auto player = openNetwork(server.url(MediaServer::kVodPath), live);
    MpvPlayer* mpv = player->mpvPlayer();
    // The last value of each name is the one in force (live options override earlier ones).
    std::map<std::string, std::string> created;
    const auto mode = live ? PlayerMode::desktopLive : PlayerMode::network;
    for (const MpvOption& option : mpvOptionsFor(mode)) created[option.name] = option.value;
    for (const auto& [name, value] : created) {
      SCOPED_TRACE(name);
      // Applied at creation and not readable.
      if (name == "profile") continue;
      const auto text = mpv->getString(name.c_str());
      if (!text) {
        EXPECT_TRUE(isOptionalMpvOption(name)) << "unknown to libmpv and not listed as optional";
        continue;
      }
      bool numeric = false;
      const double number = QString::fromStdString(value).toDouble(&numeric);
      if (value == "yes" || value == "no") {
        EXPECT_EQ(*text, QString::fromStdString(value));
      } else if (numeric) {
        EXPECT_EQ(mpv->getDouble(name.c_str()).value_or(-1), number);
      }
    }
    blockingWait(player->dispose());
  }
}

// Handlers may delete the player while it emits: nothing of it is touched afterwards (the
// sanitizers watch).
TEST(MpvPlayer, AHandlerMayDeleteThePlayerWhenAFileStarts) {
  auto& server = mediaServer({MediaAsset::vod});
  auto* player = new MpvPlayer(MpvPlayerSetup{mpvOptionsFor(PlayerMode::network), {}});
  QPointer<MpvPlayer> alive(player);
  blockingWait(player->play());  // follows the engine: a starting file also publishes playing
  QObject::connect(player, &MpvPlayer::bufferingChanged, [player](bool buffering) {
    if (buffering) delete player;
  });
  bool loadEnded = false;
  const auto load = [](MpvPlayer* p, QString address, bool* ended) -> QCoro::Task<void> {
    try {
      co_await p->loadFile(address);
    } catch (const PlayerDisposedError&) {
    }
    *ended = true;
  };
  load(player, qurl(server.url(MediaServer::kVodPath)), &loadEnded);
  EXPECT_TRUE(waitUntil([&] { return !alive && loadEnded; }));
}

TEST(AppVideoController, DisposeRunsOnceAndLaterEngineCallsFail) {
  auto& server = mediaServer({MediaAsset::vod});
  auto player = openNetwork(server.url(MediaServer::kVodPath), false);
  blockingWait(player->initialize());
  std::weak_ptr<mpv_handle> core = player->mpvPlayer()->handle();
  ASSERT_EQ(PlaybackConnectionRegistry::trackedCount(), 1);

  blockingWait(player->dispose());
  EXPECT_TRUE(player->isDisposed());
  EXPECT_TRUE(core.expired());
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 0);
  blockingWait(player->dispose());  // the second call does nothing
  EXPECT_TRUE(player->isDisposed());

  EXPECT_THROW(blockingWait(player->play()), PlayerDisposedError);
  EXPECT_THROW(blockingWait(player->setVolume(1)), PlayerDisposedError);
  EXPECT_THROW(blockingWait(player->seekTo(1s)), PlayerDisposedError);
}

TEST(AppVideoController, FormatsPlatformExceptions) {
  EXPECT_EQ(AppVideoController::formatPlatformException("E1", "failed", std::nullopt),
            "PlatformException(code=E1, message=failed)");
  EXPECT_EQ(AppVideoController::formatPlatformException("E1", "failed", QString()),
            "PlatformException(code=E1, message=failed)");
  EXPECT_EQ(AppVideoController::formatPlatformException("E1", "failed", QString("x")),
            "PlatformException(code=E1, message=failed, details=x)");
  EXPECT_TRUE(blockingWait(AppVideoController::useMpvEngine()));
  EXPECT_FALSE(blockingWait(AppVideoController::isAndroidPhone()));
}

}  // namespace
}  // namespace tarvio::playback
