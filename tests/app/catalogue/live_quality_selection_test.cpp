/*
 * Checks which stream of a station's family is played, and in what order the others are tried. A
 * list is first put into the service's index, which yields a group holding a primary and a backup
 * stream per tier. The selector orders that group's streams under a tier cap, and the service puts
 * the user's saved tier, if there is one, ahead of that automatic choice. Failover then starts
 * from a given first stream and goes through the rest of the family.
 */
#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"
#include "catalogue/live_auto_quality_selector.h"
#include "catalogue/live_quality_preferences.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::catalogue::test {

using data::LiveStream;
using T = LiveQualityTier;
using Ids = std::vector<std::int64_t>;

class LiveQualitySelection : public LiveRulesTest {
 protected:
  // The list must go through the index first, since the group is looked up there. It must not be
  // empty, because its first stream serves as the lookup row; callers check the returned pointer
  // before using it.
  LiveChannelGroupService::GroupPtr family(const std::vector<LiveStream>& list) {
    service.consolidateForDisplay(list);
    return service.groupForListStream(list.front());
  }
  // A reference to the service's own preferences, so a tier set here changes the next playback
  // choice.
  LiveQualityPreferences& preferences = service.qualityPreferences();
};

TEST_F(LiveQualitySelection, DeviceCapIsFhdAndWorkedOutOnce) {
  int settled = 0;
  LiveAutoQualitySelector selector;
  selector.installDeviceSettle([&]() -> QCoro::Task<void> {
    ++settled;
    co_return;
  });
  EXPECT_FALSE(selector.cachedMaxTier().has_value());
  EXPECT_EQ(support::blockingWait(selector.resolveMaxTier()), T::fhd);
  EXPECT_EQ(support::blockingWait(selector.resolveMaxTier()), T::fhd);
  // Two resolves ran the settle hook once, so the second answer came from the remembered tier.
  EXPECT_EQ(settled, 1);
}

TEST_F(LiveQualitySelection, AutomaticCandidatesUnderTheCap) {
  struct Case {
    const char* name;
    std::vector<LiveStream> list;
    Ids candidates;
    std::int64_t autoStream;
    std::int64_t instant;
  };
  // Candidates run from the highest allowed tier down, whatever the list order: streams 3, 2, 1
  // give 1, 2, 3. Within a tier the backup comes right after its primary. H265 is left out while a
  // plain tier fits under the cap and serves as the last resort when none does; HEVC in a name
  // means the same tier.
  const Case cases[] = {
      {"FHD, HD, SD",
       {channel(3, "Pro TV SD"), channel(2, "Pro TV HD"), channel(1, "Pro TV FHD")},
       {1, 2, 3},
       1,
       1},
      {"4K, FHD, SD: 4K is never automatic",
       {channel(4, "Pro TV 4K"), channel(1, "Pro TV FHD"), channel(3, "Pro TV SD")},
       {1, 3},
       1,
       1},
      {"H265 and HD", {channel(5, "Pro TV H265"), channel(2, "Pro TV HD")}, {2}, 2, 2},
      {"backups follow their primaries",
       {channel(1, "Pro TV FHD"), channel(8, "Pro TV FHD backup"), channel(2, "Pro TV HD"),
        channel(9, "Pro TV HD backup")},
       {1, 8, 2, 9},
       1,
       1},
      {"4K and H265 only: nothing under the cap",
       {channel(4, "Pro TV 4K"), channel(5, "Pro TV HEVC")},
       {5},
       5,
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset(true);
    const auto g = family(c.list);
    ASSERT_TRUE(g);
    EXPECT_EQ(ids(LiveAutoQualitySelector::candidateStreams(*g, T::fhd)), c.candidates);
    EXPECT_EQ(g->streamForAuto().streamId, c.autoStream);
    // The row asked about need not be the one played: in the first case the SD row, stream 3,
    // plays stream 1.
    EXPECT_EQ(service.playbackStream(c.list.front()).streamId, c.autoStream);
    EXPECT_EQ(service.instantPlaybackStream(c.list.front()).streamId, c.instant);
  }
}

TEST(LiveChannelGroupStreams, ABackupServesItsTierOnce) {
  // Built by hand so that HD has a backup but no primary, and FHD has no stream.
  const LiveChannelGroup g{.key = "name:pro tv",
                           .representative = channel(3, "Pro TV SD"),
                           .primaryByTier = {{T::sd, channel(3, "Pro TV SD")}},
                           .backupByTier = {{T::hd, channel(7, "Pro TV HD backup")}}};
  EXPECT_EQ(g.streamForTier(T::hd).streamId, 7);
  EXPECT_EQ(g.streamForTier(T::fhd).streamId, 3);
  EXPECT_EQ(g.streamForAuto().streamId, 3);  // backups are never automatic
  // HD ranks above SD, so backup 7 leads here although streamForAuto passes it over. It stands in
  // for the missing primary and must not be listed a second time as a backup.
  EXPECT_EQ(LiveRulesTest::ids(LiveAutoQualitySelector::candidateStreams(g, T::fhd)), (Ids{7, 3}));
}

TEST_F(LiveQualitySelection, AChosenTierWinsUntilCleared) {
  const std::vector<LiveStream> list{channel(4, "Pro TV 4K"), channel(1, "Pro TV FHD"),
                                     channel(3, "Pro TV SD"), channel(7, "Pro TV HD"),
                                     channel(8, "Pro TV FHD backup")};
  const auto g = family(list);
  ASSERT_TRUE(g);
  EXPECT_TRUE(preferences.isAuto(g->key));
  EXPECT_EQ(service.qualityLabelForPlayback(list[1]), "AUTO");

  // The choice is stored under the family's key, so it holds whichever variant's row is played. It
  // also lifts the rule that 4K is not picked automatically.
  preferences.setPreference(g->key, T::uhd4k);
  EXPECT_EQ(service.playbackStream(list[2]).streamId, 4);
  EXPECT_EQ(service.instantPlaybackStream(list[2]).streamId, 4);
  // The label names the tier of the stream given, not the chosen one: with 4K chosen, the HD
  // stream still reads HD.
  EXPECT_EQ(service.qualityLabelForPlayback(list[0]), "4K");
  EXPECT_EQ(service.qualityLabelForPlayback(list[3]), "HD");
  EXPECT_EQ(service.qualityLabelForPlayback(list[4]), "FHD");  // a backup: its name's tier
  preferences.setPreference(g->key, T::hd);
  EXPECT_EQ(service.playbackStream(list[2]).streamId, 7);
  preferences.setPreference(g->key, T::fibra);
  EXPECT_EQ(service.playbackStream(list[2]).streamId, 1);  // missing tier: the representative
  // An empty value removes the choice and returns the family to automatic.
  preferences.setPreference(g->key, std::nullopt);
  EXPECT_TRUE(preferences.isAuto(g->key));
  preferences.setPreference(g->key, T::sd);
  preferences.clear();
  EXPECT_FALSE(preferences.preferenceFor(g->key));
}

TEST_F(LiveQualitySelection, FailoverNeverRepeatsAStream) {
  const std::vector<LiveStream> list{channel(4, "Pro TV 4K"), channel(2, "Pro TV HD"),
                                     channel(1, "Pro TV FHD"), channel(3, "Pro TV SD"),
                                     channel(8, "Pro TV FHD backup")};
  family(list);
  // The first choice, 2, leads. The streams under the FHD cap follow as 1, 8, 3, with 2 left out
  // because it is already there, and the 4K stream 4 comes last.
  EXPECT_EQ(ids(service.playbackFailoverCandidates(list[3], T::fhd, list[1])),
            (Ids{2, 1, 8, 3, 4}));
  // A row outside any family, and the normal mode: the first choice alone.
  const auto solo = channel(50, "Film Now HD");
  EXPECT_EQ(ids(service.playbackFailoverCandidates(solo, T::uhd4k, solo)), (Ids{50}));
  service.setListMode(data::LiveListMode::normal);
  EXPECT_EQ(ids(service.playbackFailoverCandidates(list[3], T::fhd, list[3])), (Ids{3}));
  EXPECT_EQ(service.playbackStream(list[3]).streamId, 3);
  EXPECT_EQ(service.instantPlaybackStream(list[3]).streamId, 3);
  EXPECT_EQ(service.qualityLabelForPlayback(list[3]), "AUTO");  // the index still knows it
}

TEST_F(LiveQualitySelection, InfoBarTiersAndActiveTier) {
  const std::vector<LiveStream> list{channel(2, "Pro TV HD"), channel(1, "Pro TV FHD"),
                                     channel(9, "Pro TV HD backup"), channel(3, "Pro TV SD"),
                                     channel(6, "Pro TV")};
  family(list);
  // Stream 9 is a second HD stream and stream 6 has no tier of its own, so five streams give three
  // tiers, highest first.
  EXPECT_EQ(service.qualityTiersForInfoBar(list[0], list[1]),
            (std::vector<T>{T::fhd, T::hd, T::sd}));
  EXPECT_EQ(service.activeTierForPlayback(list[1]), T::fhd);
  EXPECT_EQ(service.activeTierForPlayback(list[2]), T::hd);
  EXPECT_EQ(service.activeTierForPlayback(list[4]), std::nullopt);  // no variant, no tier word
  const auto solo = channel(50, "Film Now");
  // A lone channel without a tier word is offered as SD, yet it has no active tier and an empty
  // label.
  EXPECT_EQ(service.qualityTiersForInfoBar(solo, solo), (std::vector<T>{T::sd}));
  EXPECT_EQ(service.activeTierForPlayback(solo), std::nullopt);
  EXPECT_EQ(service.qualityLabelForPlayback(solo), "");
}

}  // namespace tarvio::catalogue::test
