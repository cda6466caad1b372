// The resolver over a scripted manifest client, the loopback Piped stand-ins and a real
// database.
#include "playback/trailers/playable_trailer_resolver.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "playback/trailers/piped_trailer_streams.h"
#include "playback/trailers/trailer_countdown_eligibility.h"
#include "scripted_manifest_client.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/media_library.h"
#include "test_panel/media/media_server.h"

using namespace tarvio;
using namespace tarvio::playback;
using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::PipedAnswer;
using test_panel::PipedRoutes;

namespace {

// Resolvers are made inside the tests, so they are destroyed before the database, clock, key
// client and media server they work with. The script is shared with the manifest clients, which
// lets a test set answers beforehand and read the call counts afterwards.
class PlayableTrailerResolverTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // Without manifest clients a video id can only be answered by the Piped instances, which are
  // tried in the order given here. All resolvers of a test use the same key cache and clock.
  std::unique_ptr<PlayableTrailerResolver> makeResolver(bool withManifest = true,
                                                        std::vector<std::string> piped = {}) {
    PlayableTrailerResolverOptions options;
    if (withManifest) {
      options.manifestClients = scriptedClients(script);
    }
    options.pipedInstances = std::move(piped);
    options.pipedHttp = makePipedHttpClient(2s, 2s);
    return std::make_unique<PlayableTrailerResolver>(keyCache, keyClient, std::move(options),
                                                     clock);
  }

  // Counts only requests for this id on this instance, so a test can tell which instances were
  // asked.
  std::size_t pipedRequests(int instance, const std::string& id) {
    return media.requestsTo(PipedRoutes::instancePath(instance) + "/streams/" + id).size();
  }

  QTemporaryDir dir;
  QTemporaryDir mediaDir;
  data::DatabaseHelper database{dir.path()};
  support::ManualClock clock{1'767'225'600'000};
  data::TmdbTrailerKeyCacheDao keyCache{database, clock};
  catalogue::TmdbTrailerPanelClient keyClient{data::OperatorSettings{}, 2s, 2s};  // never asked
  test_panel::MediaLibrary library{mediaDir.path().toStdString()};
  test_panel::MediaServer media{library};
  std::shared_ptr<ManifestScript> script = std::make_shared<ManifestScript>();
};

}  // namespace

TEST_F(PlayableTrailerResolverTest, DirectAddressInTheSecondTextIsCachedForHalfAnHour) {
  auto resolver = makeResolver();
  // The first text is a valid video id, yet the direct address in the second text wins and no
  // manifest is requested. The surrounding spaces are dropped and the upper-case extension is
  // accepted.
  PlayableTrailerRequest request{"movie:7", "abcdefghijk", "  https://cdn.example/t/Trailer.MP4 "};
  const auto stream = blockingWait(resolver->resolve(request));
  ASSERT_TRUE(stream);
  EXPECT_EQ(*stream, (PlayableTrailerStream{"https://cdn.example/t/Trailer.MP4", std::nullopt}));
  EXPECT_EQ(script->calls, 0);

  // 1,799,000 ms is one second short of the 1,800,000 ms in half an hour; the further 2,000 ms
  // make it one second over.
  clock.advance(1'799'000);
  EXPECT_TRUE(resolver->isCached("movie:7"));
  EXPECT_EQ(resolver->peekCached("movie:7"), stream);
  clock.advance(2'000);
  EXPECT_FALSE(resolver->isCached("movie:7"));
  EXPECT_EQ(resolver->peekCached("movie:7"), std::nullopt);

  // ".mkv" is neither a direct address nor an id: nothing to resolve, nothing cached.
  PlayableTrailerRequest mkv{"movie:8", std::nullopt, "https://cdn.example/t/trailer.mkv"};
  EXPECT_EQ(blockingWait(resolver->resolve(mkv)), std::nullopt);
  EXPECT_FALSE(resolver->isCached("movie:8"));
}

TEST_F(PlayableTrailerResolverTest, ConcurrentCallersShareOneManifestRequest) {
  script->answers = {scriptedManifest()};
  // The delay keeps the first request unanswered while the second caller arrives; with an
  // immediate answer the second could be served from the cache and prove nothing about sharing.
  script->delay = 100ms;
  auto resolver = makeResolver();
  PlayableTrailerRequest request{"movie:1", "https://youtu.be/abcdefghijk"};
  std::optional<PlayableTrailerStream> first;
  std::optional<PlayableTrailerStream> second;
  auto both = [&]() -> QCoro::Task<void> {
    // A QCoro task starts running when it is called, so both resolves are under way before the
    // first co_await. Awaiting each call directly would run them one after the other.
    auto a = resolver->resolve(request);
    auto b = resolver->resolve(request);
    first = co_await std::move(a);
    second = co_await std::move(b);
  };
  // The lambda captures by reference and suspends, so it is kept in a named variable that outlives
  // the wait.
  blockingWait(both());
  EXPECT_EQ(script->calls, 1);
  const PlayableTrailerStream expected{"https://yt.example/video480", "https://yt.example/audio"};
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
  // The id was taken out of the short link before the manifest client was asked.
  EXPECT_EQ(script->ids, std::vector<std::string>{"abcdefghijk"});
}

TEST_F(PlayableTrailerResolverTest, TwoManifestFailuresCostTwoClientsThenPipedAnswers) {
  // Two failures use up the manifest attempts. Each runs on a client of its own that is closed
  // afterwards, hence two calls, two closes and two clients made before Piped is tried.
  script->answers = {std::nullopt, std::nullopt};
  media.setPipedAnswer(1, PipedAnswer::serverError);
  media.setPipedAnswer(2, PipedAnswer::muxedAndSplit);
  auto resolver = makeResolver(true, {media.pipedInstanceUrl(1), media.pipedInstanceUrl(2)});
  const auto stream = blockingWait(resolver->resolve({"movie:2", "abcdefghijk"}));
  EXPECT_EQ(script->calls, 2);
  EXPECT_EQ(script->closes, 2);
  EXPECT_EQ(resolver->manifestClientsMade(), 2);
  EXPECT_EQ(pipedRequests(1, "abcdefghijk"), 1u);
  EXPECT_EQ(pipedRequests(2, "abcdefghijk"), 1u);
  ASSERT_TRUE(stream);
  // The second instance offers both a muxed stream and a split pair, and the split pair is chosen.
  EXPECT_EQ(stream->videoUrl, media.url(PipedRoutes::kVideoPath));
  EXPECT_EQ(stream->audioUrl, media.url(PipedRoutes::kAudioPath));
  const auto headers = media.requestsTo(PipedRoutes::instancePath(2) + "/streams/abcdefghijk");
  // Stops the test here if the request is absent, because the next lines index the first entry.
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].header("Accept"), "application/json");
  // An absent header becomes an empty text, which fails the check instead of reading an empty
  // optional.
  EXPECT_NE(headers[0].header("User-Agent").value_or("").find("Android 10"), std::string::npos);
}

TEST_F(PlayableTrailerResolverTest, PipedFaultsMoveToTheNextInstanceAndNothingFoundCachesNothing) {
  const PipedAnswer faults[] = {PipedAnswer::serverError, PipedAnswer::malformedJson,
                                PipedAnswer::noStreams};
  for (const auto fault : faults) {
    media.setPipedAnswer(1, fault);
    media.setPipedAnswer(2, PipedAnswer::muxedOnly);
    // A new resolver for each fault: the cache key stays "movie:3", so a stream held from the
    // round before could answer without reaching the faulty instance.
    auto resolver = makeResolver(false, {media.pipedInstanceUrl(1), media.pipedInstanceUrl(2)});
    const auto stream = blockingWait(resolver->resolve({"movie:3", "abcdefghijk"}));
    // A muxed stream carries its own sound, so the audio address stays empty.
    EXPECT_EQ(stream, (PlayableTrailerStream{media.url(PipedRoutes::kMuxedPath), std::nullopt}))
        << static_cast<int>(fault);
  }
  // Now both instances fail in different ways. The result is empty and is not cached, so the
  // failure does not block a later attempt.
  media.setPipedAnswer(1, PipedAnswer::noStreams);
  media.setPipedAnswer(2, PipedAnswer::serverError);
  auto resolver = makeResolver(false, {media.pipedInstanceUrl(1), media.pipedInstanceUrl(2)});
  EXPECT_EQ(blockingWait(resolver->resolve({"movie:4", "abcdefghijk"})), std::nullopt);
  EXPECT_FALSE(resolver->isCached("movie:4"));
  // No instances configured: nobody is asked.
  auto unset = makeResolver(false, {});
  EXPECT_EQ(blockingWait(unset->resolve({"movie:5", "abcdefghijk"})), std::nullopt);
}

TEST_F(PlayableTrailerResolverTest, CountdownWaitsForACachedTrailerWhenOnlyTheTmdbIdIsKnown) {
  struct Case {
    PlayableTrailerRequest request;
    bool eligible;
  };
  // With no resolver passed, only the request's texts can decide. A direct address counts in
  // either text and in any letter case, as does a link or a bare 11-character id; ".mkv" and the
  // 5-character "short" do not. A TMDB id alone is not enough, since its key would still have to
  // be looked up.
  const Case cases[] = {
      {{"movie:1", std::nullopt, "https://cdn.example/a.webm"}, true},
      {{"movie:2", "https://cdn.example/live.M3U8", std::nullopt}, true},
      {{"movie:3", "https://youtu.be/abcdefghijk"}, true},
      {{"movie:4", "abcdefghijk"}, true},
      {{"movie:5", "https://cdn.example/a.mkv"}, false},
      {{"movie:6", std::nullopt, std::nullopt, "603"}, false},
      {{"movie:7", "short"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isTrailerCountdownEligible(c.request, nullptr), c.eligible) << c.request.cacheKey;
  }
  // Cached (here through a direct address under the TMDB-only title's key): eligible.
  auto resolver = makeResolver(false);
  const PlayableTrailerRequest tmdbOnly{"movie:6", std::nullopt, std::nullopt, "603"};
  EXPECT_FALSE(isTrailerCountdownEligible(tmdbOnly, resolver.get()));
  // A direct address needs neither a manifest nor Piped, so this resolver can cache it with
  // neither configured. The eligibility check then finds it by the cache key "movie:6", although
  // the other request has no texts.
  blockingWait(resolver->resolve({"movie:6", "https://cdn.example/t.mp4"}));
  EXPECT_TRUE(isTrailerCountdownEligible(tmdbOnly, resolver.get()));
  // Exactly the lifetime, not a millisecond more: an entry whose age equals the lifetime has
  // already expired.
  clock.advance(PlayableTrailerResolver::kCacheLifetimeMs);
  EXPECT_FALSE(isTrailerCountdownEligible(tmdbOnly, resolver.get()));
}
