#include "frame/home/home_trending_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "catalogue/epg_lookup_keys.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/home/cosmic_home_live_providers.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;

namespace {

class HomeTrendingTest : public ::testing::Test, public FrameFixture {
 protected:
  std::unique_ptr<ProviderContainer> signedIn() {
    auto c = catalogueContainer({homeTrendingRanksPeriodProvider.overrideWithValue(200ms)});
    c->read(liveCategoriesProvider);
    EXPECT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
    EXPECT_TRUE(waitFor([&] { return !c->read(liveCategoriesProvider).categories.empty(); }));
    spin(100);
    return c;
  }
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
  c->invalidate(homeTrendingLiveStreamsProvider);
  const auto trending = blockingWait(c->future(homeTrendingLiveStreamsProvider));
  ASSERT_FALSE(trending.empty());
  EXPECT_EQ(trending.front().streamId, 1001);

  // The ranks follow within a period, 1 for the most watched.
  const auto key = catalogue::canonicalLiveEpgChannelId(most.epgChannelId);
  ASSERT_TRUE(waitFor([&] {
    const auto ranks = c->read(homeTrendingLiveRanksProvider).value();
    return ranks && ranks->contains(key);
  }));
  EXPECT_EQ(c->read(homeTrendingLiveRanksProvider).value()->at(key), 1);

  // The home strip badges the most watched channel with rank 1 and shows it first.
  ASSERT_TRUE(waitFor([&] {
    c->invalidate(recentChannelsProvider);
    const auto strip = c->read(cosmicHomeLiveStripProvider);
    return strip.trendingRanks.contains(1001);
  }));
  const auto strip = c->read(cosmicHomeLiveStripProvider);
  EXPECT_EQ(strip.trendingRanks.at(1001), 1);
  ASSERT_FALSE(strip.channels.empty());
  EXPECT_EQ(strip.channels.front().streamId, 1001);
}

TEST_F(HomeTrendingTest, WithoutASessionEverySourceIsEmpty) {
  auto c = std::make_unique<ProviderContainer>(overrides());
  EXPECT_TRUE(blockingWait(c->future(homeTrendingLiveStreamsProvider)).empty());
  EXPECT_TRUE(blockingWait(c->future(homeTrendingLiveRanksProvider)).empty());
  EXPECT_TRUE(blockingWait(c->future(cosmicHomeLiveSupplementProvider)).empty());
  EXPECT_TRUE(c->read(cosmicHomeLiveChannelsProvider).empty());
  EXPECT_TRUE(c->read(cosmicHomeLiveTrendingRanksProvider).empty());
}

}  // namespace
