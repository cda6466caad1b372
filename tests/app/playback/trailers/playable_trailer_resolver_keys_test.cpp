// The resolver's TMDB trailer keys: the key cache in a real database, then the loopback operator
// panel. (The Piped stand-ins live in the media server, which a test binary cannot link with
// the panel; here a Piped instance address on the panel proves nobody asked it.)
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "operator_panel.h"
#include "playback/trailers/piped_trailer_streams.h"
#include "playback/trailers/playable_trailer_resolver.h"
#include "scripted_manifest_client.h"
#include "support/coro/blocking_wait.h"

using namespace tarvio;
using namespace tarvio::playback;
using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::OperatorPanel;

namespace {

constexpr const char* kAppKey = "trailer-loopback-key";
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// The key cache and the resolver share one manual clock, so a single advance ages whatever both of
// them hold. Manifest answers come from the script, while key requests and Piped requests both
// land on the panel, where they can be counted.
class TrailerKeyResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    panel.start();
    data::OperatorSettings settings;
    settings.panelApiHosts = panel.baseUrls();
    settings.appKey = kAppKey;
    keyClient = std::make_unique<catalogue::TmdbTrailerPanelClient>(settings, 2s, 2s);
    PlayableTrailerResolverOptions options;
    options.manifestClients = scriptedClients(script);
    options.pipedInstances = {pipedOnPanel()};
    options.pipedHttp = makePipedHttpClient(2s, 2s);
    resolver =
        std::make_unique<PlayableTrailerResolver>(keyCache, *keyClient, std::move(options), clock);
  }

  std::string pipedOnPanel() const { return panel.baseUrls().at(0) + "/piped"; }
  // The panel is built with one address, so the count at index 0 covers every key request.
  std::size_t keyRequests() {
    return panel.address(0).requests(OperatorPanel::kTrailerKeysPath).size();
  }
  std::size_t requestsTotal() { return panel.address(0).requests().size(); }

  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  support::ManualClock clock{1'767'225'600'000};
  data::TmdbTrailerKeyCacheDao keyCache{database, clock};
  OperatorPanel panel{kAppKey, 1};
  std::unique_ptr<catalogue::TmdbTrailerPanelClient> keyClient;
  std::shared_ptr<ManifestScript> script = std::make_shared<ManifestScript>();
  // Declared last and so destroyed first, while the key cache, key client and clock it was given
  // still exist.
  std::unique_ptr<PlayableTrailerResolver> resolver;
};

}  // namespace

TEST_F(TrailerKeyResolverTest, CachedKeyUntilFourteenDaysThenThePanelsKeyIsStored) {
  // One answer for each of the two resolves below.
  script->answers = {scriptedManifest(), scriptedManifest()};
  panel.setTrailerKey("603", false, R"("panelkey123")");
  blockingWait(keyCache.putYoutubeKey(false, "603", "cachedkey01"));

  // Day 13 is inside the fourteen days. The id is passed with spaces around it and still finds the
  // key stored under "603", so it is trimmed before the lookup.
  clock.advance(13 * kDayMs);
  ASSERT_TRUE(blockingWait(resolver->resolve({"movie:603", std::nullopt, std::nullopt, " 603 "})));
  EXPECT_EQ(script->ids.back(), "cachedkey01");
  EXPECT_EQ(keyRequests(), 0u);

  // 13 + 2 = 15 days, past the limit, so the panel is asked once and its key replaces the stored
  // one. The resolver goes on resolving after dispose().
  clock.advance(2 * kDayMs);
  resolver->dispose();
  ASSERT_TRUE(blockingWait(resolver->resolve({"movie:603", std::nullopt, std::nullopt, "603"})));
  EXPECT_EQ(script->ids.back(), "panelkey123");
  EXPECT_EQ(keyRequests(), 1u);
  EXPECT_EQ(blockingWait(keyCache.getYoutubeKey(false, "603")), "panelkey123");
}

TEST_F(TrailerKeyResolverTest, MalformedKeysAreNeitherUsedNorStored) {
  // The first key has the usual 11 characters but contains "../", so a check of length alone would
  // let it through; the other two have 3 and 12 characters.
  const char* keys[] = {R"("../abcdefgh")", R"("abc")", R"("abcdefgh?x=1")"};
  for (const char* key : keys) {
    // Counts start again for each key. The single key request expected in every round also shows
    // that the key from the round before was not kept, as a stored one would have been used
    // without asking.
    panel.address(0).clearRequests();
    panel.setTrailerKey("99", true, key);
    EXPECT_EQ(
        blockingWait(resolver->resolve({"series:99", std::nullopt, std::nullopt, "99", true})),
        std::nullopt)
        << key;
    EXPECT_EQ(keyRequests(), 1u) << key;
    EXPECT_EQ(requestsTotal(), 1u) << key;  // no Piped request
    EXPECT_EQ(script->calls, 0) << key;
    EXPECT_EQ(blockingWait(keyCache.getYoutubeKey(true, "99")), std::nullopt) << key;
  }
}

TEST_F(TrailerKeyResolverTest, TrailerTextIdWinsOverTheTmdbId) {
  script->answers = {scriptedManifest()};
  // The panel holds a usable key for this title, so zero key requests means the text id was
  // preferred, not that the lookup failed.
  panel.setTrailerKey("5", false, R"("panelkey123")");
  ASSERT_TRUE(blockingWait(resolver->resolve({"movie:5", "zyxwvutsrqp", std::nullopt, "5"})));
  EXPECT_EQ(script->ids, std::vector<std::string>{"zyxwvutsrqp"});
  EXPECT_EQ(keyRequests(), 0u);
}
