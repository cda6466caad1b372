/*
 * Checks that a search index build is refused when its rows may be out of date. A build hands back
 * the epoch taken before its rows were read, and a drop of the same account and kind in between
 * makes that epoch stale. The index is one shared instance, so the test clears its accounts around
 * its cases.
 */
#include "catalogue/catalogue_search_index.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarvio::catalogue::test {
namespace {

constexpr std::int64_t kAccount = 7001;

// Both names contain the given one, so a search for a word of it finds two rows.
std::vector<CatalogueSearchIndex::Row> rows(const std::string& name) {
  return {{1, name, "Drama", "10"}, {2, name + " 2", "Drama", "10"}};
}

// A build reads its rows over time; whatever writes the index meanwhile decides whether the
// rows read may still answer.
TEST(CatalogueSearchIndexTest, ABuildRacingAWriteNeverKeepsOlderRows) {
  struct Case {
    const char* what;
    std::function<void(CatalogueSearchIndex&)> meanwhile;
    bool kept;
  };
  // Only drops that cover the movies of this account refuse the build; another kind or another
  // account leaves it valid.
  const std::vector<Case> cases{
      {"nothing", [](CatalogueSearchIndex&) {}, true},
      {"a write of the kind", [](CatalogueSearchIndex& i) { i.drop(kAccount, CatalogueKind::vod); },
       false},
      {"a cache drop", [](CatalogueSearchIndex& i) { i.dropAccount(kAccount); }, false},
      {"a write of series",
       [](CatalogueSearchIndex& i) { i.drop(kAccount, CatalogueKind::series); }, true},
      {"another account's write",
       [](CatalogueSearchIndex& i) { i.drop(kAccount + 1, CatalogueKind::vod); }, true},
  };
  auto& index = CatalogueSearchIndex::instance();
  for (const auto& c : cases) {
    index.dropAccount(kAccount);
    // Taken before the simulated write, as a real build would take it before reading.
    const auto epoch = index.epoch(kAccount, CatalogueKind::vod);
    c.meanwhile(index);
    EXPECT_EQ(index.build(kAccount, CatalogueKind::vod, false, epoch, rows("Old Title")), c.kept)
        << c.what;
    EXPECT_EQ(index.has(kAccount, CatalogueKind::vod, false), c.kept) << c.what;
    const auto found = index.search(kAccount, CatalogueKind::vod, false, "old", std::nullopt);
    EXPECT_EQ(found.size(), c.kept ? 2U : 0U) << c.what;

    // The next build, from rows read after the write, answers.
    const auto now = index.epoch(kAccount, CatalogueKind::vod);
    EXPECT_TRUE(index.build(kAccount, CatalogueKind::vod, false, now, rows("New Title"))) << c.what;
    EXPECT_EQ(index.search(kAccount, CatalogueKind::vod, false, "NEW", std::nullopt).size(), 2U)
        << c.what;
    // The accepted build replaces the earlier rows, even in the cases where those had been kept.
    EXPECT_TRUE(index.search(kAccount, CatalogueKind::vod, false, "old", std::nullopt).empty())
        << c.what;
  }
  index.dropAccount(kAccount);
  index.dropAccount(kAccount + 1);
}

}  // namespace
}  // namespace tarvio::catalogue::test
