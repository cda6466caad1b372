/*
 * Checks how live channel lists turn into display rows, from raw streams in to merged names, logos
 * and playback ids out. A list passed to consolidateForDisplay returns its rows and also teaches
 * the service which variants form a family; later calls for a name, a stream or another list's row
 * read that shared index. The order of calls inside a test therefore matters, and reset(true)
 * stands before tables whose cases must not see families learnt earlier.
 */
#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"

namespace tarvio::catalogue::test {

using data::LiveStream;
using T = LiveQualityTier;

namespace {

// The stream comes in by value, so the change edits a copy and the result can go straight into a
// list slot.
LiveStream with(LiveStream s, auto change) {
  change(s);
  return s;
}

}  // namespace

class LiveListRows : public LiveRulesTest {};

TEST_F(LiveListRows, AFamilyShowsOnceAtItsFirstPlace) {
  std::vector<LiveStream> list;
  for (int i = 1; i <= 10; ++i) list.push_back(channel(100 + i, "Film " + std::to_string(i)));
  list[2] = with(channel(40, "Pro TV SD"), [](LiveStream& s) {
    s.num = 3;
    s.categoryName = "Generale";
  });
  list[8] = with(channel(41, "Pro TV FHD"), [](LiveStream& s) {
    s.num = 9;
    s.streamType = "created_live";
    s.isAdult = true;
    s.categoryName = "Filme";
  });
  const auto rows = service.consolidateForDisplay(list);
  // Ten entries hold two variants of one station, so nine rows remain: the later one at index 8
  // disappears and "Film 10" moves from 9 to 8.
  ASSERT_EQ(rows.size(), 9u);
  const LiveStream& row = rows[2];
  EXPECT_EQ(row.name, "Pro TV HD");
  // Number and category come from the first member, stream 40, while the id and stream type below
  // come from the better variant, stream 41. The adult flag is set on 41 alone and must still
  // reach the row.
  EXPECT_EQ(row.num, 3);
  EXPECT_EQ(row.categoryName, "Generale");
  EXPECT_EQ(row.streamId, 41);
  EXPECT_EQ(row.streamType, "created_live");
  EXPECT_TRUE(row.isAdult);
  EXPECT_EQ(row.epgChannelId, kProTvId);
  EXPECT_TRUE(row.tvArchive);  // Pro TV maps to its archive stream
  EXPECT_EQ(row.tvArchiveDuration, 7);
  EXPECT_EQ(rows[8].name, "Film 10");
  // The row finds its family again.
  EXPECT_EQ(service.formatListDisplayName(row), "Pro TV HD");
  EXPECT_EQ(service.playbackStream(row).streamId, 41);

  // The same family in another list becomes that list's row.
  const auto other = service.consolidateForDisplay({channel(7, "Film"), channel(40, "Pro TV SD")});
  // This list holds just the SD variant, yet the row is named HD and plays stream 41, because the
  // FHD stream of the first list is still in the index.
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[1].name, "Pro TV HD");
  EXPECT_EQ(other[1].streamId, 41);
}

TEST_F(LiveListRows, FamilyAndStandaloneNames) {
  // Neither variant is better than SD, so the family's name ends in SD.
  service.consolidateForDisplay({channel(1, "Pro TV SD"), channel(2, "Pro TV SD backup")});
  EXPECT_EQ(service.formatListDisplayName(channel(1, "Pro TV SD")), "Pro TV SD");
  service.consolidateForDisplay(
      {channel(3, "Antena 3 HD", "antena3.ro"), channel(4, "Antena 3 CNN SD")});
  // With an empty name the stream has to be found by its id. The HD in the answer comes from
  // stream 3, which shows that the two differently named channels were joined.
  EXPECT_EQ(service.formatListDisplayName(channel(4, "")), "Antena 3 CNN HD");
  // A row whose key names a known family takes its name, even without joining it.
  EXPECT_EQ(service.formatListDisplayName(channel(5, "Pro TV 4K", "looksport2.ro")), "Pro TV SD");

  // Without a fresh index the Pro TV family would still name these rows, and "Pro TV 4K HD" would
  // come out as "Pro TV SD", as in the check above.
  reset(true);
  struct Case {
    LiveStream stream;
    const char* name;
    T badge;
  };
  // The suffix is coarser than the badge: FHD and H265 both read HD in the name but keep their own
  // badge. A name with both 4K and HD takes 4K. One without a tier word gets no suffix and the SD
  // badge, and 720p does not count as a tier word.
  const Case cases[] = {
      {channel(10, "HBO 2 FHD", kHbo2Id), "HBO 2 HD", T::fhd},
      {channel(11, "HBO 2 FHD"), "Hbo 2 HD", T::fhd},
      {channel(12, "Digi Sport 1 4K"), "Digi Sport 1 4K", T::uhd4k},
      {channel(13, "Pro TV 4K HD", "looksport2.ro"), "Pro TV 4K", T::uhd4k},
      {channel(14, "Antena 3 Suceava HD"), "Antena 3 Suceava HD", T::hd},
      {channel(15, "Film Now"), "Film Now", T::sd},
      {channel(16, "Pro TV FHD", "digi4k.ro"), "Pro TV HD", T::fhd},
      {channel(17, "Film Now H265"), "Film Now HD", T::h265},
      // Tier words in brackets, as panels write them, name the badge and leave the name whole.
      {channel(20, "UK: BBC ONE (HD) (720p)"), "Uk: Bbc One (720p) HD", T::hd},
      {channel(21, "US: CNN [FHD]"), "Us: Cnn HD", T::fhd},
      {channel(22, "UK: Sky News (SD)"), "Uk: Sky News SD", T::sd},
      {channel(23, "NL: NPO 1 (4K)"), "Nl: Npo 1 4K", T::uhd4k},
      {channel(24, "UK: Film4 (720p)"), "Uk: Film4 (720p)", T::sd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(service.formatListDisplayName(c.stream), c.name);
    EXPECT_EQ(LiveChannelGroupService::tierBadgeForStream(c.stream), c.badge);
  }
  // In the normal mode every row takes its own name.
  service.setListMode(data::LiveListMode::normal);
  EXPECT_EQ(service.formatListDisplayName(channel(4, "Antena 3 CNN SD")), "Antena 3 Cnn SD");
  // A known channel id brings the station's own spelling, CNN; without it the words are recased
  // from the name and give Cnn.
  EXPECT_EQ(service.formatListDisplayName(channel(4, "Antena 3 CNN SD", kAntena3CnnId)),
            "Antena 3 CNN SD");
}

TEST_F(LiveListRows, BracketedTierWordsMakeOneFamily) {
  reset(true);
  // Bracketed tiers of a pilot station make one family, like plain ones.
  const auto rows = service.consolidateForDisplay(
      {channel(30, "Pro TV (SD)"), channel(31, "[FHD] Pro TV"), channel(32, "Film Now")});
  // The FHD variant stands second in the list, so the merged row keeps the first place but plays
  // stream 31.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Pro TV HD");
  EXPECT_EQ(rows[0].streamId, 31);
}

TEST_F(LiveListRows, LogosByRank) {
  struct Case {
    const char* name;
    std::vector<std::string> logos;  // HD, FHD, SD variants
    std::string expected;
  };
  // The extract address has spaces around it and is expected back without them, so a logo is
  // trimmed before it reaches the row.
  const Case cases[] = {
      {"earlier tier wins ties", {"http://a/hd.png", "http://a/fhd.png", ""}, "http://a/hd.png"},
      {"extract beats others",
       {"http://a/hd.png", " http://x/extract/protv.png ", ""},
       "http://x/extract/protv.png"},
      {"progold loses", {"http://a/progold/hd.png", "http://a/fhd.png", ""}, "http://a/fhd.png"},
      {"the image service lifts a logo over progold",
       {"http://a/progold/hd.png", "http://imghost.example/progold/fhd.png", ""},
       "http://imghost.example/progold/fhd.png"},
      {"spania is a namesake",
       {"http://x/extract/spania.png", "http://a/fhd.png", ""},
       "http://a/fhd.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases reuse the same ids and names, so each needs an index free of the logos of the one
    // before.
    reset(true);
    auto hd = channel(1, "Pro TV HD");
    hd.streamIcon = c.logos[0];
    auto fhd = channel(2, "Pro TV FHD");
    fhd.streamIcon = c.logos[1];
    auto sd = channel(3, "Pro TV SD");
    sd.streamIcon = c.logos[2];
    // SD comes first in the list but has no logo in any case, so an empty logo must be passed
    // over.
    const auto rows = service.consolidateForDisplay({sd, hd, fhd});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].streamIcon, c.expected);
  }
  // An empty image service name lifts nothing.
  service.setLogoImageHost("");
  EXPECT_EQ(service.iconRank("http://imghost.example/progold/a.png"), 1);
  EXPECT_EQ(service.iconRank("http://x/progold/a.png"), 1);
  // An extract address ranks 5, but one that names a namesake station drops to -1, below even the
  // progold rank of 1. That is how the spania logo above loses to a plain one.
  EXPECT_EQ(service.iconRank("http://x/extract/antena3cnn.png"), 5);
  EXPECT_EQ(service.iconRank("http://x/extract/antena3.png"), -1);
}

TEST_F(LiveListRows, WithoutVariantLogosTheFirstMembersLogo) {
  service.consolidateForDisplay({channel(1, "Pro TV HD"), channel(2, "Pro TV SD")});
  // A plain name finds SD taken: no variant, but the first member of this list.
  auto plain = channel(9, "Pro TV");
  plain.streamIcon = "http://first/logo.png";
  const auto rows = service.consolidateForDisplay({plain});
  ASSERT_EQ(rows.size(), 1u);
  // The row plays the HD stream known from the earlier list, although stream 9 is the one listed;
  // just the logo comes from stream 9.
  EXPECT_EQ(rows[0].streamId, 1);
  EXPECT_EQ(rows[0].streamIcon, "http://first/logo.png");
}

TEST_F(LiveListRows, NormalModeCopiesAndStillIndexes) {
  service.setListMode(data::LiveListMode::normal);
  const std::vector<LiveStream> list{channel(1, "Pro TV HD"), channel(2, "Pro TV SD")};
  EXPECT_EQ(service.consolidateForDisplay(list), list);
  // Normal mode leaves the rows unmerged but still records the family, so lookups that need the
  // index keep working.
  EXPECT_EQ(service.familyCount(), 1u);
  EXPECT_EQ(service.consolidateCatchupForDisplay(list), list);
}

TEST_F(LiveListRows, ReplayListsMergeWithoutFeedingTheIndex) {
  auto a = channel(1, "HBO HD");
  a.tvArchive = true;
  auto b = channel(2, "HBO SD");
  b.tvArchive = true;
  EXPECT_EQ(service.consolidateCatchupForDisplay({a, b}).size(), 2u);  // no family known yet
  EXPECT_EQ(service.familyCount(), 0u);
  // The replay call reads the index without adding to it, so the same two streams merge only after
  // the catalogue has filled it.
  service.rebuildIndexFromCatalog({a, b});
  const auto rows = service.consolidateCatchupForDisplay({a, b});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "HBO HD");
  EXPECT_TRUE(rows[0].tvArchive);
  EXPECT_EQ(rows[0].tvArchiveDuration, 7);  // the panel gave no days
}

}  // namespace tarvio::catalogue::test
