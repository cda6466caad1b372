/*
 * Feeds one memo a run of streams, nine of the ten sharing an id, and compares each answer with
 * the expected value and with isEligibleHomeLiveCard asked about the same stream, so a remembered
 * answer that outlives a changed name, category or adult flag shows up as a mismatch.
 */
#include "frame/home/home_live_card_memo.h"

#include <gtest/gtest.h>

#include "frame/home/cosmic_home_live_strip.h"

using namespace tarvio;
using namespace tarvio::frame;
using data::LiveStream;

namespace {

// One channel changing between reruns: every answer matches a fresh check.
TEST(HomeLiveCardMemo, AChangedNameCategoryOrFlagIsCheckedAgain) {
  struct Step {
    const char* what;
    LiveStream stream;
    bool eligible;
  };
  const Step steps[] = {
      {"plain", {.name = "Pro TV HD", .streamId = 7, .categoryName = "Romania"}, true},
      {"same again", {.name = "Pro TV HD", .streamId = 7, .categoryName = "Romania"}, true},
      {"renamed to a separator",
       {.name = "===== SPORT =====", .streamId = 7, .categoryName = "Romania"},
       false},
      {"renamed back", {.name = "Pro TV HD", .streamId = 7, .categoryName = "Romania"}, true},
      {"adult category", {.name = "Pro TV HD", .streamId = 7, .categoryName = "XXX Adult"}, false},
      {"category gone", {.name = "Pro TV HD", .streamId = 7}, true},
      {"adult flag", {.name = "Pro TV HD", .streamId = 7, .isAdult = true}, false},
      {"flag cleared", {.name = "Pro TV HD", .streamId = 7}, true},
      {"another id, adult name", {.name = "Playboy TV", .streamId = 8}, false},
      {"first id unchanged", {.name = "Pro TV HD", .streamId = 7}, true},
  };
  HomeLiveCardMemo memo;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // The rule without the memo is asserted first: if the table itself disagrees with it, the test
    // stops here, so a failure on the next line points at the memo.
    ASSERT_EQ(isEligibleHomeLiveCard(step.stream), step.eligible);
    EXPECT_EQ(memo.eligible(step.stream), step.eligible);
  }
  // Ten steps use two ids, 7 and 8. A size of 2 means a changed stream replaces the entry of its
  // id instead of adding another.
  EXPECT_EQ(memo.size(), 2u);
}

}  // namespace
