/*
 * Pins down how the last live category and channel are picked from the navigation memory when the
 * list is shown again. The rules are static functions fed with small hand-made lists, so no
 * repository or page is needed. Categories marked virtual, such as favourites, are treated apart
 * throughout: they can serve as a fallback but are neither remembered nor restored.
 */
#include "live/live_category_memory.h"

#include <gtest/gtest.h>

#include "catalogue/live_repository.h"

namespace tarvio::live {
namespace {

using catalogue::LiveRepository;

// The name repeats the id, as the tests compare ids only.
data::LiveCategory category(std::string id, bool isVirtual = false) {
  data::LiveCategory c;
  c.categoryId = std::move(id);
  c.categoryName = c.categoryId;
  c.isVirtual = isVirtual;
  return c;
}

std::vector<data::LiveStream> channels(std::vector<std::int64_t> ids) {
  std::vector<data::LiveStream> list;
  for (std::int64_t id : ids) {
    data::LiveStream s;
    s.streamId = id;
    list.push_back(s);
  }
  return list;
}

// Either part can be missing, as it is before anything has been remembered.
frame::NavigationMemory memoryOf(std::optional<std::string> category,
                                 std::optional<std::int64_t> channel) {
  frame::NavigationMemory memory;
  memory.lastLiveCategoryId = std::move(category);
  memory.lastLiveStreamId = channel;
  return memory;
}

TEST(LiveCategoryMemoryTest, OnlyARealCategoryTheListHoldsIsRestored) {
  // Favourites are in the list on purpose: they are refused for being virtual, not for being
  // absent.
  const std::vector<data::LiveCategory> list = {category(LiveRepository::kFavoritesId, true),
                                                category("7"), category("9")};
  EXPECT_EQ(LiveCategoryMemory::remembered(memoryOf("9", 1), list)->categoryId, "9");
  EXPECT_FALSE(LiveCategoryMemory::remembered(memoryOf("12", 1), list)) << "gone from the list";
  EXPECT_FALSE(LiveCategoryMemory::remembered(memoryOf(LiveRepository::kFavoritesId, 1), list))
      << "the lists' own categories never come back";
  EXPECT_FALSE(LiveCategoryMemory::remembered(memoryOf(std::nullopt, 1), list));
}

TEST(LiveCategoryMemoryTest, TheFallbackIsTheFirstRealCategoryThenAllChannels) {
  EXPECT_EQ(LiveCategoryMemory::fallback(
                {category(LiveRepository::kFavoritesId, true), category("7"), category("9")})
                .categoryId,
            "7");
  // With no real category, all channels win although favourites come first in the list.
  EXPECT_EQ(LiveCategoryMemory::fallback({category(LiveRepository::kFavoritesId, true),
                                          category(LiveRepository::kAllChannelsId, true)})
                .categoryId,
            LiveRepository::kAllChannelsId);
  // With neither a real category nor all channels, the category that is there is taken.
  EXPECT_EQ(LiveCategoryMemory::fallback({category(LiveRepository::kRecentId, true)}).categoryId,
            LiveRepository::kRecentId);
}

TEST(LiveCategoryMemoryTest, TheChannelGoesWithItsCategory) {
  EXPECT_EQ(LiveCategoryMemory::channelFor(memoryOf("7", 42), "7"), 42);
  // 0 stands for no channel: 42 was remembered under "7" and means nothing in "9".
  EXPECT_EQ(LiveCategoryMemory::channelFor(memoryOf("7", 42), "9"), 0) << "another category";

  const auto list = channels({5, 42, 8});
  // Channel 42 is second in the list, hence index 1; the cases after it fall back to the first
  // channel, index 0.
  EXPECT_EQ(LiveCategoryMemory::openingIndex(memoryOf("7", 42), std::string("7"), list), 1u);
  EXPECT_EQ(LiveCategoryMemory::openingIndex(memoryOf("7", 42), std::string("9"), list), 0u);
  EXPECT_EQ(LiveCategoryMemory::openingIndex(memoryOf("7", 99), std::string("7"), list), 0u)
      << "a channel no longer listed";
  // The category matches and 42 is listed, yet the index is 0, because a virtual category does not
  // bring its channel back.
  EXPECT_EQ(LiveCategoryMemory::openingIndex(memoryOf(LiveRepository::kRecentId, 42),
                                             std::string(LiveRepository::kRecentId), list),
            0u);
}

TEST(LiveCategoryMemoryTest, TheFocusIsRememberedWithinTheList) {
  const auto list = channels({5, 42, 8});
  EXPECT_EQ(LiveCategoryMemory::focusedChannel(std::string("7"), list, 1), 42);
  // Index 9 is past the three channels and gives the last one, 8; -1 below gives the first, 5.
  EXPECT_EQ(LiveCategoryMemory::focusedChannel(std::string("7"), list, 9), 8) << "clamped";
  EXPECT_EQ(LiveCategoryMemory::focusedChannel(std::string("7"), list, -1), 5);
  // An empty list has no channel to clamp to, so nothing is remembered.
  EXPECT_FALSE(LiveCategoryMemory::focusedChannel(std::string("7"), {}, 0));
  EXPECT_FALSE(LiveCategoryMemory::focusedChannel(std::nullopt, list, 0));
  EXPECT_FALSE(
      LiveCategoryMemory::focusedChannel(std::string(LiveRepository::kFavoritesId), list, 0));
}

TEST(LiveCategoryMemoryTest, TheRailOffsetIsStoredFromEightPixelsOn) {
  // A move of 7.9 pixels is too small, while exactly 8 counts, and it counts in both directions:
  // 92 is as far from 100 as 108.
  EXPECT_FALSE(LiveCategoryMemory::railOffsetMoved(107.9, 100));
  EXPECT_TRUE(LiveCategoryMemory::railOffsetMoved(108, 100));
  EXPECT_TRUE(LiveCategoryMemory::railOffsetMoved(92, 100));
}

}  // namespace
}  // namespace tarvio::live
