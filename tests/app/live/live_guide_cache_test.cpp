/*
 * Checks that the guide cache drops the channel stored longest ago once it is full, and that
 * storing a channel again renews its place.
 */
#include "live/live_guide_cache.h"

#include <gtest/gtest.h>

namespace tarvio::live {
namespace {

std::vector<data::EpgEntry> guide(const std::string& title) {
  data::EpgEntry entry;
  entry.title = title;
  return {entry};
}

TEST(LiveGuideCacheTest, KeepsTheNewestAndStoringAgainMakesOneNewest) {
  LiveGuideCache cache(3);
  cache.store(1, guide("a"));
  cache.store(2, guide("b"));
  cache.store(3, guide("c"));
  cache.store(1, guide("a2"));  // 1 is now the newest
  cache.store(4, guide("d"));   // 2 goes
  // Five stores but four channels, and room for three: the second store of 1 replaced its guide
  // and took no new place.
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.find(2), nullptr);
  ASSERT_NE(cache.find(1), nullptr);
  EXPECT_EQ(cache.find(1)->front().title, "a2");
  EXPECT_NE(cache.find(3), nullptr);
  EXPECT_NE(cache.find(4), nullptr);
}

TEST(LiveGuideCacheTest, HoldsSixtyFourChannelsByDefault) {
  LiveGuideCache cache;
  // Seventy channels into 64 places push out the first six, so 6 is the last one gone and 7 the
  // oldest kept.
  for (std::int64_t id = 1; id <= 70; ++id) cache.store(id, guide("x"));
  EXPECT_EQ(cache.size(), LiveGuideCache::kChannels);
  EXPECT_EQ(cache.find(6), nullptr);
  EXPECT_NE(cache.find(7), nullptr);
}

}  // namespace
}  // namespace tarvio::live
