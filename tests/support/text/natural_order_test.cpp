/*
 * Checks that naturalLess reads digit runs as numbers, first pair by pair in both directions, then
 * as the comparator of std::sort over a mixed list of names.
 */
#include "support/text/natural_order.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using tarvio::support::text::naturalLess;

namespace {

// Each pair in order: the first before the second, never the other way round.
TEST(NaturalOrder, DigitRunsCompareByValue) {
  // Plain byte order would fail some of these: in "a9b" and "a10a" the '9' is above the '1', yet 9
  // is less than 10.
  const std::pair<const char*, const char*> ordered[] = {
      {"live event 2", "live event 10"},
      {"ch 007", "ch 7"},  // the same value: '0' before '7' in bytes
      {"ch 007", "ch 8"},
      {"sport 1", "sport 1 hd"},
      {"a9b", "a10a"},
      {"abc", "abd"},
      {"", "a"},
      {"9a", "10"},
      {"99999999999999999999 x", "100000000000000000000"},  // past any integer type
  };
  for (const auto& [first, second] : ordered) {
    SCOPED_TRACE(std::string(first) + " < " + second);
    EXPECT_TRUE(naturalLess(first, second));
    EXPECT_FALSE(naturalLess(second, first));
  }
  // std::sort needs a strict ordering, so a name must not come before itself.
  EXPECT_FALSE(naturalLess("live event 2", "live event 2"));
}

TEST(NaturalOrder, SortsChannelNamesAsAViewerCounts) {
  std::vector<std::string> names{"live event 10", "live event 1",  "live event 2", "digi sport 4",
                                 "live event 21", "digi sport 10", "live event 3"};
  std::sort(names.begin(), names.end(), naturalLess);
  // The text before the number decides first, so "digi sport 10" still comes before "live event
  // 1".
  EXPECT_EQ(names, (std::vector<std::string>{"digi sport 4", "digi sport 10", "live event 1",
                                             "live event 2", "live event 3", "live event 10",
                                             "live event 21"}));
}

}  // namespace
