// The trailer preview on real libmpv players over the loopback media server and its Piped
// stand-ins, with the resolver's manifest client scripted.
#include "playback/trailers/trailer_preview_controller.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/playback/playback_test_env.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_player.h"
#include "playback/trailers/piped_trailer_streams.h"
#include "scripted_manifest_client.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::MediaAsset;
using test_panel::PipedAnswer;
using test_panel::PipedRoutes;
using testing::waitUntil;

class TrailerPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    PlayableTrailerResolverOptions options;
    options.manifestClients = scriptedClients(script);
    options.pipedInstances = {media.pipedInstanceUrl(1)};
    options.pipedHttp = makePipedHttpClient(2s, 2s);
    resolver = std::make_shared<PlayableTrailerResolver>(keyCache, keyClient, std::move(options));
    TrailerPreviewOptions preview;
    // The fixture's own gate lets a test claim a kind for another player and read who holds it.
    preview.runtime.gate = &gate;
    controller = TrailerPreviewController::create(resolver, std::move(preview));
  }
  void TearDown() override {
    // The preview is cancelled and awaited before the controller is disposed, and the gate is
    // stopped last, while the members they use still exist.
    blockingWait(controller->cancelPreview());
    controller->dispose();
    blockingWait(gate.stopAll());
  }

  // The media server is held by reference and its log may already hold requests, so tests compare
  // with a count taken earlier.
  std::size_t requestsTo(const char* path) const { return media.requestsTo(path).size(); }
  std::string url(const char* path) const { return media.url(path); }

  test_panel::MediaServer& media = testing::mediaServer(
      {MediaAsset::trailerMuxed, MediaAsset::trailerVideoOnly, MediaAsset::trailerAudioOnly});
  // Members are destroyed in reverse order, so the order here matters: the controller goes before
  // the resolver and the gate, the cache before its database, and the database before its
  // directory.
  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  data::TmdbTrailerKeyCacheDao keyCache{database};
  catalogue::TmdbTrailerPanelClient keyClient{data::OperatorSettings{}};
  std::shared_ptr<ManifestScript> script = std::make_shared<ManifestScript>();
  GlobalPlaybackGate gate;
  std::shared_ptr<PlayableTrailerResolver> resolver;
  std::shared_ptr<TrailerPreviewController> controller;
};

}  // namespace

TEST_F(TrailerPreviewTest, SilentPictureWithCompanionSoundUntilTheEndReleasesTheKind) {
  // A taller video-only stream than the muxed one: picture and sound apart.
  media.setPipedAnswer(1, PipedAnswer::muxedAndSplit);
  const std::size_t videoBefore = requestsTo(PipedRoutes::kVideoPath);
  // The last argument, a direct address, is empty, so the stream has to be found through the id.
  blockingWait(controller->playNow({"movie:1", "abcdefghijk"}, std::nullopt, ""));
  ASSERT_TRUE(controller->playing()) << "failed=" << controller->failed();
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::trailerPreview);
  ASSERT_TRUE(controller->attachedPlayer());
  // The picture's player is muted because the sound comes from a second one. The companion counts
  // its volume from 0 to 1 and mpv from 0 to 100, so 1.0 there is 100.0 in its engine.
  EXPECT_EQ(controller->attachedPlayer()->mpvPlayer()->getDouble("volume"), 0.0);
  ASSERT_TRUE(controller->companionAudio());
  EXPECT_EQ(controller->companionAudio()->volume(), 1.0);
  EXPECT_EQ(controller->companionAudio()->engine()->getDouble("volume"), 100.0);
  // Polled, as the sound's request need not have reached the server when playNow returns.
  ASSERT_TRUE(waitUntil([&] { return requestsTo(PipedRoutes::kAudioPath) > 0; }));

  const auto videoRequests = media.requestsTo(PipedRoutes::kVideoPath);
  ASSERT_GT(videoRequests.size(), videoBefore);
  const auto& seen = videoRequests.back();
  // The stream requests have to carry a mobile browser's User-Agent and YouTube as their source.
  // The Referer ends in a slash, the Origin does not.
  EXPECT_NE(seen.header("User-Agent").value_or("").find("Android 10"), std::string::npos);
  EXPECT_EQ(seen.header("Referer"), "https://www.youtube.com/");
  EXPECT_EQ(seen.header("Origin"), "https://www.youtube.com");
  EXPECT_EQ(media.requestsTo(PipedRoutes::kAudioPath).back().header("Referer"),
            "https://www.youtube.com/");

  // Taken before the end, because the controller hands out no player afterwards and the disposal
  // could not be observed.
  const auto player = controller->attachedPlayer();
  ASSERT_TRUE(waitUntil([&] { return controller->ended(); }, 15s));
  ASSERT_TRUE(waitUntil([&] { return player->isDisposed(); }));
  EXPECT_FALSE(controller->playing());
  EXPECT_FALSE(controller->attachedPlayer());
  ASSERT_TRUE(waitUntil([&] { return gate.activeKind() == ActivePlayerKind::none; }));
}

TEST_F(TrailerPreviewTest, NeverStartsOverAMovieButTakesOverFromTheChannelPreview) {
  blockingWait(gate.claim(ActivePlayerKind::vod, QStringLiteral("movie"), std::nullopt));
  const std::size_t before = requestsTo(PipedRoutes::kMuxedPath);
  blockingWait(controller->playNow({"movie:2"}, std::nullopt, url(PipedRoutes::kMuxedPath)));
  EXPECT_FALSE(controller->playing());
  EXPECT_FALSE(controller->attachedPlayer());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::vod);
  // An unchanged count shows that the refused start did not even request the stream.
  EXPECT_EQ(requestsTo(PipedRoutes::kMuxedPath), before);
  blockingWait(gate.release(ActivePlayerKind::vod));

  // A live preview holds the gate just as the movie did, but this kind gives way to the trailer.
  blockingWait(gate.claim(ActivePlayerKind::livePreview, QStringLiteral("preview"), std::nullopt));
  blockingWait(controller->playNow({"movie:2"}, std::nullopt, url(PipedRoutes::kMuxedPath)));
  EXPECT_TRUE(controller->playing());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::trailerPreview);
  // A muxed stream brings its own sound, so its player stays at full volume and there is no
  // companion.
  EXPECT_EQ(controller->attachedPlayer()->mpvPlayer()->getDouble("volume"), 100.0);
  EXPECT_FALSE(controller->companionAudio());
}

TEST_F(TrailerPreviewTest, OfTwoQuickStartsOnlyTheSecondShows) {
  // Both starts are under way before either is awaited, so the second overtakes the first. They
  // use different addresses, so mpv's path tells which one was loaded in the end.
  auto first = controller->playNow({"movie:a"}, std::nullopt, url(PipedRoutes::kVideoPath));
  auto second = controller->playNow({"movie:b"}, std::nullopt, url(PipedRoutes::kMuxedPath));
  auto both = [&]() -> QCoro::Task<void> {
    // The overtaken start is awaited too, so that it has finished before the results are checked.
    co_await std::move(first);
    co_await std::move(second);
  };
  blockingWait(both());
  ASSERT_TRUE(controller->playing());
  EXPECT_EQ(controller->request()->cacheKey, "movie:b");
  EXPECT_EQ(controller->attachedPlayer()->mpvPlayer()->getString("path"),
            QString::fromStdString(url(PipedRoutes::kMuxedPath)));
}

TEST_F(TrailerPreviewTest, FailedStartsReleaseTheKindAndEveryThirdResetsTheManifestClient) {
  // The one answer is used up by the resolve below, whose purpose is to bring a manifest client
  // into being; without one there would be nothing to close.
  script->answers = {YoutubeStreamManifest{}};
  testing::LogCapture logs("tarvio.playback.TrailerPreview");
  blockingWait(resolver->resolve({"movie:x", "abcdefghijk"}));  // makes the client
  ASSERT_EQ(resolver->manifestClientsMade(), 1);
  const int closesBefore = script->closes;
  for (int i = 1; i <= 3; ++i) {
    blockingWait(controller->playNow({"movie:404"}, std::nullopt, url(PipedRoutes::kMissingPath)));
    EXPECT_TRUE(controller->failed()) << i;
    EXPECT_FALSE(controller->playing()) << i;
    EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none) << i;
    // The difference is 0 after the first and second failure and 1 after the third. The scripted
    // close throws after counting, so this also shows that its error does not disturb the start.
    EXPECT_EQ(script->closes - closesBefore, i == 3 ? 1 : 0) << i;
  }
  const auto lines = logs.lines();
  ASSERT_FALSE(lines.empty());
  // The log may report the failure but must not contain the address of the stream.
  for (const auto& line : lines) EXPECT_FALSE(line.contains(u"missing.mp4")) << line.toStdString();
  // The third failure sets the count back to 0, so the next reset takes three more.
  EXPECT_EQ(controller->consecutiveFailures(), 0);
}

TEST_F(TrailerPreviewTest, AMovieClaimedDuringTheResolveKeepsTheGate) {
  script->answers = {YoutubeStreamManifest{{{url(PipedRoutes::kMuxedPath), 700'000, 360}}, {}, {}}};
  // The resolve takes 300 ms and the movie claims the gate after 100, so the claim falls in the
  // middle. A look at the gate before resolving is therefore not enough; it has to hold afterwards
  // as well.
  script->delay = 300ms;
  const std::size_t before = requestsTo(PipedRoutes::kMuxedPath);
  auto start = controller->playNow({"movie:3", "abcdefghijk"}, std::nullopt, "");
  auto claimMeanwhile = [&]() -> QCoro::Task<void> {
    co_await QCoro::sleepFor(100ms);
    co_await gate.claim(ActivePlayerKind::vod, QStringLiteral("movie"), std::nullopt);
  };
  auto both = [&]() -> QCoro::Task<void> {
    auto claim = claimMeanwhile();
    co_await std::move(start);
    co_await std::move(claim);
  };
  blockingWait(both());
  // Proves that the start got as far as the resolve and was not turned away at the beginning.
  EXPECT_EQ(script->calls, 1);
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::vod);
  EXPECT_FALSE(controller->playing());
  // A start that gives way must also end its loading state, or the preview would seem to load
  // forever.
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(requestsTo(PipedRoutes::kMuxedPath), before);
  blockingWait(gate.release(ActivePlayerKind::vod));
}

}  // namespace tarvio::playback
