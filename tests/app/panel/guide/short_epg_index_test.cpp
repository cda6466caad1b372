#include "panel/guide/short_epg_index.h"

#include <gtest/gtest.h>

#include "app/panel/guide/half_hour_guide.h"

using namespace tarvio;
using data::EpgEntry;
using panel::ShortEpgIndex;

namespace {

constexpr std::int64_t kNow = 1'709'323'200;

std::vector<std::string> titles(const std::vector<EpgEntry>* entries) {
  std::vector<std::string> out;
  if (entries) {
    for (const auto& e : *entries) out.push_back(e.title);
  }
  return out;
}

}  // namespace

TEST(ShortEpgIndex, KeepsTheFirstEntriesThatHaveNotEnded) {
  const auto guide = panel::test::halfHourEntries(6, kNow - 3600, "Show");  // Show 3 on air
  EpgEntry untimed{.title = "Untimed", .isNowPlaying = true};
  struct Case {
    const char* name;
    std::vector<EpgEntry> given;
    std::size_t keep;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"ended ones go", guide, 10, {"Show 3", "Show 4", "Show 5", "Show 6"}},
      {"the earliest by start stay", guide, 2, {"Show 3", "Show 4"}},
      {"in their given order",
       {guide[5], guide[2], guide[4], guide[3]},
       3,
       {"Show 3", "Show 5", "Show 4"}},
      {"an entry without times is no ended one",
       {untimed, guide[0], guide[2]},
       4,
       {"Untimed", "Show 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kept = ShortEpgIndex::trimmed(c.given, kNow, c.keep);
    EXPECT_EQ(titles(&kept), c.kept);
  }
}

// Reads and stores make a channel recent; the least recent goes past the bound, and what went
// or ended is marked so a reader takes it back from the cache.
TEST(ShortEpgIndex, DropsTheLeastRecentChannelsAndWhatEnded) {
  ShortEpgIndex index({.entriesPerChannel = 2, .channels = 2});
  index.put(1, panel::test::halfHourEntries(6, kNow - 3600, "One"), kNow);
  index.put(2, panel::test::halfHourEntries(6, kNow - 3600, "Two"), kNow);
  EXPECT_EQ(titles(index.find(1, kNow)), (std::vector<std::string>{"One 3", "One 4"}));
  EXPECT_FALSE(index.dropped(1));
  index.put(3, panel::test::halfHourEntries(6, kNow - 3600, "Three"), kNow);
  EXPECT_EQ(index.size(), 2u);
  EXPECT_EQ(index.find(2, kNow), nullptr);
  EXPECT_TRUE(index.dropped(2));
  EXPECT_NE(index.find(1, kNow), nullptr);

  // Half an hour on, "One 3" has ended; an hour on, nothing of channel 1 is left.
  EXPECT_EQ(titles(index.find(1, kNow + 1800)), std::vector<std::string>{"One 4"});
  EXPECT_TRUE(index.dropped(1));
  EXPECT_EQ(index.find(1, kNow + 3600), nullptr);
  EXPECT_EQ(index.size(), 1u);
  // Stored again, it is whole and unmarked.
  index.put(1, panel::test::halfHourEntries(6, kNow, "One"), kNow + 3600);
  EXPECT_FALSE(index.dropped(1));
  EXPECT_EQ(titles(index.find(1, kNow + 3600)), (std::vector<std::string>{"One 3", "One 4"}));
}
