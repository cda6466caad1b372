/*
 * Drives the home screen's trending and live strip providers against a test panel: signed in with
 * recorded zaps, without a session, and with a category of 2500 channels. A recorded watch shows
 * up in the trending list, a little later in the ranks, and then in the strip state, which joins
 * channels and rank badges. These values arrive through asynchronous providers, so a test settles
 * its session first, then invalidates or polls before it reads the strip.
 */
#include "frame/home/home_trending_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "catalogue/live_channel_group_service.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/home/cosmic_home_live_providers.h"
#include "frame/home/cosmic_home_live_strip.h"
#include "frame/home/top_content_providers.h"
#include "frame/playback/controller_services_providers.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;

namespace {

class HomeTrendingTest : public ::testing::Test, public FrameFixture {
 protected:
  // Shortens the ranks period to 200 ms to keep the wait for ranks short. The categories provider
  // is read before the login so that it already exists when the session arrives; non-empty
  // categories then show that the catalogue has answered.
  std::unique_ptr<ProviderContainer> signedIn() {
    auto c = catalogueContainer({homeTrendingRanksPeriodProvider.overrideWithValue(200ms)});
    c->read(liveCategoriesProvider);
    EXPECT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
    EXPECT_TRUE(waitFor([&] { return !c->read(liveCategoriesProvider).categories.empty(); }));
    spin(100);
    return c;
  }
  // Searches the account's whole channel list. An unknown id records a non-fatal failure and gives
  // a default stream, so the calling test goes on.
  static data::LiveStream channelOf(ProviderContainer& c, std::int64_t id) {
    auto all = blockingWait(c.read(liveRepositoryProvider)->getAllLiveStreams());
    for (const auto& s : all) {
      if (s.streamId == id) return s;
    }
    ADD_FAILURE() << "no channel " << id;
    return {};
  }
};

TEST_F(HomeTrendingTest, TheMostWatchedChannelsLeadTheStripWithTheirRanks) {
  auto c = signedIn();
  EXPECT_TRUE(blockingWait(c->future(homeTrendingLiveStreamsProvider)).empty());
  auto repository = c->read(liveRepositoryProvider);
  const auto most = channelOf(*c, 1001);
  const auto second = channelOf(*c, 1002);
  // The zap history keeps a channel's latest zap: the last one watched leads.
  blockingWait(repository->recordWatch(second));
  blockingWait(repository->recordWatch(most));
  // The future already completed with an empty list above. Without the invalidation the next read
  // could give that old answer and miss both watches.
  c->invalidate(homeTrendingLiveStreamsProvider);
  const auto trending = blockingWait(c->future(homeTrendingLiveStreamsProvider));
  ASSERT_FALSE(trending.empty());
  EXPECT_EQ(trending.front().streamId, 1001);

  // The ranks follow within a period, 1 for the most watched.
  const auto key = c->read(liveChannelGroupServiceProvider)->canonicalEpgId(most.epgChannelId);
  ASSERT_TRUE(waitFor([&] {
    const auto ranks = c->read(homeTrendingLiveRanksProvider).value();
    return ranks && ranks->contains(key);
  }));
  EXPECT_EQ(c->read(homeTrendingLiveRanksProvider).value()->at(key), 1);

  // The home strip badges the most watched channel with rank 1 and shows it first.
  ASSERT_TRUE(waitFor([&] {
    // Each poll invalidates the recent channels first, so the strip is built on a read that
    // includes the watches recorded above.
    c->invalidate(recentChannelsProvider);
    const auto strip = c->read(cosmicHomeLiveStripProvider);
    return strip.trendingRanks.contains(1001);
  }));
  const auto strip = c->read(cosmicHomeLiveStripProvider);
  // Here the key is the stream id, unlike in the ranks map: channel 1001 carries the rank found
  // there under its canonical EPG id.
  EXPECT_EQ(strip.trendingRanks.at(1001), 1);
  ASSERT_FALSE(strip.channels.empty());
  EXPECT_EQ(strip.channels.front().streamId, 1001);
}

// Nobody logs in, and the futures still have to complete with empty values: blockingWait needs an
// answer from each of them.
TEST_F(HomeTrendingTest, WithoutASessionEverySourceIsEmpty) {
  auto c = std::make_unique<ProviderContainer>(overrides());
  EXPECT_TRUE(blockingWait(c->future(homeTrendingLiveStreamsProvider)).empty());
  EXPECT_TRUE(blockingWait(c->future(homeTrendingLiveRanksProvider)).empty());
  EXPECT_TRUE(blockingWait(c->future(cosmicHomeLiveSupplementProvider)).empty());
  EXPECT_TRUE(c->read(cosmicHomeLiveChannelsProvider).empty());
  EXPECT_TRUE(c->read(cosmicHomeLiveTrendingRanksProvider).empty());
}

// A catalogue-sized category is folded behind the loop: the strip shows once it is done, the
// same strip as folded at once.
class LargeHomeStripTest : public ::testing::Test, public FrameFixture {
 protected:
  // One category holds all 2500 channels, so selecting it alone gives the strip more than the 2000
  // streams the test asks for.
  LargeHomeStripTest()
      : FrameFixture(test_panel::CatalogueSize{.liveCategories = 1, .channelsPerCategory = 2500}) {}
};

TEST_F(LargeHomeStripTest, TheStripOfALargeCategoryComesFromItsFoldingBehindTheLoop) {
  auto c = catalogueContainer();
  ASSERT_TRUE(signInAndSettle(*c, credentials(), liveCategoriesProvider, liveStreamsProvider));
  blockingWait(c->notifier(liveStreamsProvider)
                   .selectCategory({.categoryId = "1", .categoryName = "Live 1"}));
  ASSERT_GE(c->read(liveStreamsProvider).streams.size(), 2000u);
  // Waits for the 25 channels and for the fold to hold data, so the strip read next comes from a
  // finished fold. The longer limit leaves room for folding the whole category.
  ASSERT_TRUE(waitFor(
      [&] {
        return c->read(cosmicHomeLiveChannelsProvider).size() == 25 &&
               c->read(cosmicHomeLiveStripFoldProvider).isData();
      },
      15000));
  const auto strip = c->read(cosmicHomeLiveStripProvider);
  const auto& live = c->read(liveStreamsProvider).streams;
  EXPECT_EQ(strip.channels.front().streamId, live.front().streamId);  // "Channel 1" first by name
  // The same sources folded at once, afresh.
  auto& groups = *c->read(liveChannelGroupServiceProvider);
  // Writes back the mode the service already has. The call is made to start the grouping afresh,
  // not to change the mode.
  groups.setListMode(groups.listMode());
  // A provider without data counts as an empty list, in line with the empty map that stands in for
  // missing ranks below.
  const auto latestOf = [&](const auto& provider) {
    return c->read(provider).value().value_or(std::vector<data::LiveStream>{});
  };
  const auto atOnce = buildCosmicHomeLiveStrip(
      groups, live, latestOf(recentChannelsProvider), latestOf(cosmicHomeLiveSupplementProvider),
      c->read(topContentHomeProvider).channels,
      c->read(homeTrendingLiveRanksProvider).value().value_or(std::map<std::string, int>{}),
      latestOf(homeTrendingLiveStreamsProvider), homeLiveStripPriorityEpgIds(groups));
  EXPECT_EQ(strip, atOnce);
  // Ends the container inside the test, so that work it still has under way settles before the
  // fixture goes.
  EXPECT_TRUE(endAndSettle(c));
}

}  // namespace
