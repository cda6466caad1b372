/*
 * Checks how channels of one station in several qualities are folded into a single row. Names are
 * normalised and split into a base and a quality tier, the tables tell which stations may form a
 * family, and consolidateForDisplay() builds or extends the families and returns the rows to show.
 * The index it leaves serves the later lookups, by stream id, for the guide and the archive. The
 * last test holds a fold done on a worker against the same fold done in place.
 */
#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"
#include "catalogue/catalogue_epg_channel_lookup.h"
#include "catalogue/epg_lookup_keys.h"
#include "catalogue/live_channel_tables.h"
#include "support/coro/blocking_wait.h"
#include "support/log_capture.h"

namespace tarvio::catalogue::test {

using data::LiveStream;
using T = LiveQualityTier;

TEST(LiveQualityTierTable, LabelsAndRanksInOrder) {
  const char* labels[] = {"FIBRA", "4K", "H265", "FHD", "HD", "SD", "\u2014"};
  // The labels stand in the order of the tier table, best first. The rank falls as the index
  // grows: 6 for the first tier and 0 for the seventh, the dash.
  for (std::size_t i = 0; i < kLiveQualityTiers.size(); ++i) {
    EXPECT_EQ(liveQualityTierLabel(kLiveQualityTiers[i]), labels[i]);
    EXPECT_EQ(liveQualityTierRank(kLiveQualityTiers[i]), 6 - static_cast<int>(i));
  }
}

TEST(LiveChannelNames, NormaliseDetectAndTitleCase) {
  // The normalised form is for comparing, so it is in lower case and keeps the tier word. The base
  // is for display: tier and backup words are gone and the case is restored.
  struct Case {
    const char* name;
    const char* normalized;
    T tier;
    const char* base;
  };
  // Superscript letters count as plain ones. A tier word has to stand alone or follow directly on
  // a name, so "HDTV" is none. A name that consists of a tier or backup word keeps it as its base,
  // as nothing would be left otherwise. A resolution such as 720p is not a tier and stays in the
  // base. Decoration at the ends goes from the base but not from the normalised form.
  const Case cases[] = {
      {"Sport.1 \u1DA0\u1D34\u1D30", "sport 1 fhd", T::fhd, "Sport 1"},
      {"X HDTV", "x hdtv", T::unknown, "X Hdtv"},
      {"(backup)", "(backup)", T::unknown, "(backup)"},
      {"HD", "hd", T::hd, "HD"},
      {"HBO 2 FHD", "hbo 2 fhd", T::fhd, "Hbo 2"},
      {"  Pro TV  HD backup ", "pro tv hd backup", T::hd, "Pro TV"},
      {"FIBRA: Digi 24", "digi 24", T::fibra, "Digi 24"},
      {"Pro TV UHD", "pro tv uhd", T::uhd4k, "Pro TV"},
      {"ProTV4K", "protv 4k", T::uhd4k, "Protv"},
      {"Film Now HEVC", "film now hevc", T::h265, "Film Now"},
      {"Antena 1 \u1D34\u1D30", "antena 1 hd", T::hd, "Antena 1"},
      {"Antena 1 \u02E2\u1D48", "antena 1 sd", T::sd, "Antena 1"},
      {"• Kanal D {ro} ()", "• kanal d {ro} ()", T::unknown, "Kanal D"},
      {"\u0218tiri TV", "\u0219tiri tv", T::unknown, "\u0218tiri TV"},
      {"", "", T::unknown, ""},
      {"   ", "", T::unknown, ""},
      {"\u1D34\u1D30\u02B0", "hd", T::hd, "\u1D34\u1D30\u02B0"},
      // Tier words in brackets, as panels write them: found, and their brackets go with them.
      {"UK: BBC ONE (HD) (720p)", "uk: bbc one (hd) (720p)", T::hd, "Uk: Bbc One (720p)"},
      {"[HD] Pro TV", "[hd] pro tv", T::hd, "Pro TV"},
      {"RO: Antena 1 [FHD]", "ro: antena 1 [ fhd ]", T::fhd, "Ro: Antena 1"},
      {"|UK| Sky Cinema (HEVC)", "|uk| sky cinema ( hevc )", T::h265, "Uk| Sky Cinema"},
      {"Digi Sport 2 (4K)", "digi sport 2 ( 4k )", T::uhd4k, "Digi Sport 2"},
      {"FR: TF1 (SD) (backup)", "fr: tf1 (sd) (backup)", T::sd, "Fr: Tf1"},
      {"Euronews (EN)", "euronews (en)", T::unknown, "Euronews (en)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LiveChannelGroupService::normalizeName(c.name), c.normalized);
    EXPECT_EQ(LiveChannelGroupService::detectTier(c.name), c.tier);
    EXPECT_EQ(LiveChannelGroupService::baseNameForStream(c.name), c.base);
  }
}

TEST(LiveChannelTablesCounts, HoldTheirRows) {
  EXPECT_EQ(LiveChannelTables::pilotNameCount(), 54u);
  EXPECT_EQ(LiveChannelTables::pilotNameSetCount(), 53u);
  EXPECT_EQ(LiveChannelTables::displayNameCount(), 34u);
  // Having an EPG id and being a pilot name are separate things: the shorter of these two names is
  // no pilot name, yet pilotIdFor() below gives it the id of the longer one.
  EXPECT_TRUE(LiveChannelTables::isPilotName("antena 3 cnn"));
  EXPECT_FALSE(LiveChannelTables::isPilotName("antena 3"));

  const auto tables = LiveChannelTables::fromIds(ruleSettings().liveEpgIds);
  EXPECT_EQ(tables.pilotEpgIdCount(), 51u);
  EXPECT_EQ(tables.archiveEpgKeyCount(), 14u);
  EXPECT_EQ(tables.aliases().size(), 48u);
  // Names that share a station share its id.
  EXPECT_EQ(*tables.pilotIdFor("antena 3"), *tables.pilotIdFor("antena 3 cnn"));
  EXPECT_EQ(*tables.pilotIdFor("national geographic wild"), *tables.pilotIdFor("natgeo wild"));
  EXPECT_EQ(*tables.displayNameFor(kAntena3CnnId), "Antena 3 CNN");
}

TEST(LiveChannelTablesCounts, UnknownStationsAreDroppedByKey) {
  // The capture has to exist before the tables are built, since the dropped entries are reported
  // while fromIds() runs.
  tarvio::test::LogCapture log;
  const auto tables =
      LiveChannelTables::fromIds({.pilot = {{"pro tv", {"protv.ro"}},
                                            {"no such station", {"x.ro"}},
                                            {"hbo", {"a.ro", "b.ro"}}},
                                  .aliases = {{"pro.tv.ro", {"protv.ro"}}},
                                  .archive = {{"pro tv", {"protv.ro", "second.ro"}}}});
  // Only the first pilot entry survives: the second names an unknown station and the third gives
  // two ids. The archive entry, also with two ids, is dropped too, while the alias is kept. A bad
  // entry does not take the good ones with it.
  EXPECT_EQ(tables.pilotEpgIdCount(), 1u);
  EXPECT_EQ(tables.archiveEpgKeyCount(), 0u);
  EXPECT_EQ(tables.aliases().size(), 1u);
  // Each dropped entry is reported with its full path in the settings, so the wrong line can be
  // found.
  for (const char* key : {"live_epg_ids.pilot.no such station", "live_epg_ids.pilot.hbo",
                          "live_epg_ids.archive.pro tv"}) {
    EXPECT_TRUE(log.text().contains(QLatin1String(key))) << key;
  }
}

class LiveChannelFamilies : public LiveRulesTest {};

TEST_F(LiveChannelFamilies, QualificationRules) {
  struct Case {
    const char* rule;
    LiveStream stream;
    bool qualifies;
  };
  // The EPG id is looked at before the name. An id of the tables, directly or by alias, lets any
  // name in, whereas a dedicated 4K id or the special station keeps a stream out. A full id of
  // some other feed also bars a stream whose name would fit. An id without a dot is only the
  // panel's short form and does not get in the way of the name.
  const Case cases[] = {
      {"special station", channel(1, "Antena 3 Suceava HD", kAntena3CnnId), false},
      {"dedicated 4K id", channel(2, "Digi Sport 1 4K", "digi4k.ro"), false},
      {"pilot EPG id, any name", channel(3, "Whatever", "protv.ro"), true},
      {"pilot EPG id by alias", channel(4, "Whatever", "prima.tv.ro"), true},
      {"not a pilot name", channel(5, "Film Now HD"), false},
      {"pilot name without id", channel(6, "HBO HD"), true},
      {"table id's canonical form", channel(7, "Pro Arena HD", "proarena.hd.ro"), true},
      {"short panel id", channel(8, "HBO HD", "hbo"), true},
      {"another feed's XMLTV id", channel(9, "HBO HD", "hbo.hu"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(service.qualifiesForPilotGrouping(c.stream), c.qualifies);
  }
}

TEST_F(LiveChannelFamilies, ThreeQualitiesFormOneFamily) {
  // The list comes in the order HD, FHD, SD, so the FHD stream can represent the family only
  // because of its tier, not its place.
  service.consolidateForDisplay(
      {channel(11, "Pro TV HD"), channel(10, "Pro TV FHD"), channel(12, "Pro TV SD")});
  const auto g = service.groupForListStream(channel(12, "Pro TV SD"));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->key, std::string("epg:") + kProTvId);
  EXPECT_EQ(g->displayName, "Pro TV");
  EXPECT_EQ(g->representative.streamId, 10);
  EXPECT_EQ(g->listEpgChannelId, kProTvId);
  EXPECT_EQ(LiveChannelGroupService::availableTiers(*g), (std::vector<T>{T::fhd, T::hd, T::sd}));
  // The stream that was asked about comes first, then the rest of the family from the best tier
  // down: 12, then 10 and 11. The name is empty because the id is enough to find the family.
  EXPECT_EQ(service.epgLookupStreamIds(channel(12, "")), (std::vector<std::int64_t>{12, 10, 11}));
}

TEST_F(LiveChannelFamilies, VariantPlacement) {
  // The two id lists name the streams that hold a place in the family. A member found in neither
  // belongs to it but is no variant to choose.
  struct Case {
    const char* rule;
    std::vector<LiveStream> list;
    bool family;
    std::vector<std::int64_t> primaries;
    std::vector<std::int64_t> backups;
  };
  // Each tier has one primary and one backup place. A plain stream takes the primary place even
  // from a backup that came earlier, which then moves down. A second plain one becomes the backup,
  // but gives way to a stream that is named as a backup. When all three are named as backups, the
  // first is primary, the second is backup and the third gets no place. A name without a tier
  // counts as SD as long as no real SD is there.
  const Case cases[] = {
      {"plain name is SD", {channel(1, "Pro TV"), channel(2, "Pro TV HD")}, true, {1, 2}, {}},
      {"SD taken: plain is no variant",
       {channel(1, "Pro TV SD"), channel(2, "Pro TV"), channel(3, "Pro TV HD")},
       true,
       {1, 3},
       {}},
      {"primary and backup",
       {channel(1, "Pro TV HD"), channel(2, "Pro TV HD backup")},
       true,
       {1},
       {2}},
      {"one stream alone", {channel(1, "Pro TV HD")}, false, {}, {}},
      {"backup before plain",
       {channel(1, "Pro TV HD backup"), channel(2, "Pro TV HD")},
       true,
       {2},
       {1}},
      {"two plain: second is backup",
       {channel(1, "Pro TV HD"), channel(2, "Pro.TV HD"), channel(3, "PRO TV HD")},
       true,
       {1},
       {2}},
      {"two backups: first backup stays",
       {channel(1, "Pro TV HD backup"), channel(2, "Pro TV HD (Backup)"),
        channel(3, "Pro TV HD BACKUP")},
       true,
       {1},
       {2}},
      {"backup-named replaces a backup",
       {channel(1, "Pro TV HD"), channel(2, "Pro TV.HD"), channel(3, "Pro TV HD backup")},
       true,
       {1},
       {3}},
      {"special station",
       {channel(1, "Antena 3 Suceava HD", kAntena3CnnId),
        channel(2, "Antena 3 Suceava SD", kAntena3CnnId)},
       false,
       {},
       {}},
      {"station outside the tables",
       {channel(1, "Film Now HD"), channel(2, "Film Now SD"), channel(3, "Film Now FHD")},
       false,
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // A fold extends the families already stored, so without a fresh service the streams of one
    // case would turn up in the next, where the same ids are used again.
    reset(true);
    service.consolidateForDisplay(c.list);
    const auto g = service.groupForListStream(c.list.front());
    ASSERT_EQ(g != nullptr, c.family);
    // Cases that form no family end here, before the group is read.
    if (!g) continue;
    std::vector<std::int64_t> primaries, backups;
    for (const auto& [tier, s] : g->primaryByTier) primaries.push_back(s.streamId);
    for (const auto& [tier, s] : g->backupByTier) backups.push_back(s.streamId);
    EXPECT_EQ(primaries, c.primaries);
    EXPECT_EQ(backups, c.backups);
    // Every member maps to the family, variant or not.
    for (const auto& s : c.list) EXPECT_EQ(service.groupForListStream(s), g);
  }
}

TEST_F(LiveChannelFamilies, ForeignFeedsStayOutAndShortIdsJoin) {
  const std::vector<LiveStream> foreign{channel(1, "HBO HD", "hbo.hu"),
                                        channel(2, "HBO SD", "hbo.hu")};
  // The rows equal the input: although both names belong to a pilot station, the full id of
  // another feed keeps them apart from it and from each other.
  EXPECT_EQ(service.consolidateForDisplay(foreign), foreign);
  EXPECT_FALSE(service.resolvePilotGroupForStream(foreign[0]));
  // Here the id has no dot, so the name decides and the two streams fold into one row. That row
  // carries the station's full id in place of the short one, which is what the guide is looked up
  // by.
  const auto rows =
      service.consolidateForDisplay({channel(3, "HBO HD", "hbo"), channel(4, "HBO SD", "hbo")});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "HBO HD");
  EXPECT_EQ(rows[0].epgChannelId, "hbo.ro");
}

TEST_F(LiveChannelFamilies, DedicatedFourKNeverJoins) {
  // Stream 1 shares the station's name, but its id marks a feed with a programme of its own. It
  // keeps its row, and the other two fold into one, so three streams give two rows.
  const auto rows = service.consolidateForDisplay(
      {channel(1, "Pro TV 4K", "digi4k.ro"), channel(2, "Pro TV HD"), channel(3, "Pro TV SD")});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].streamId, 1);
  EXPECT_FALSE(service.resolvePilotGroupForStream(rows[0]));
}

TEST_F(LiveChannelFamilies, NormalModeFindsNoFamilyAndClearForgetsThem) {
  const std::vector<LiveStream> list{channel(1, "Pro TV HD"), channel(2, "Pro TV SD")};
  // The normal mode hides the families rather than removing them: rows stay as they are, group
  // lookups find nothing and the guide is asked for the stream's own id only.
  service.setListMode(data::LiveListMode::normal);
  EXPECT_EQ(ids(service.consolidateForDisplay(list)), (std::vector<std::int64_t>{1, 2}));
  EXPECT_FALSE(service.groupForListStream(list[0]));
  EXPECT_EQ(service.epgLookupStreamIds(list[0]), (std::vector<std::int64_t>{1}));
  service.setListMode(data::LiveListMode::compact);  // the index was built all the same
  EXPECT_TRUE(service.groupForListStream(list[0]));
  // Clearing drops the families but not the list mode, which is a setting and not something learnt
  // from a list.
  service.clear();
  EXPECT_FALSE(service.groupForListStream(list[0]));
  EXPECT_EQ(service.familyCount(), 0u);
  EXPECT_EQ(service.listMode(), data::LiveListMode::compact);
}

TEST_F(LiveChannelFamilies, ALaterListMergesIntoTheFamily) {
  service.consolidateForDisplay({channel(1, "Pro TV HD"), channel(2, "Pro TV SD")});
  const auto before = service.groupForListStream(channel(1, ""));
  // Alone it would form nothing; with the stored variants it joins them.
  service.consolidateForDisplay({channel(3, "Pro TV FHD")});
  const auto after = service.groupForListStream(channel(2, ""));
  ASSERT_TRUE(after);
  // Merging gives the family a new group object instead of changing the one found before, so a
  // group must be looked up again after each fold.
  EXPECT_NE(after, before);
  EXPECT_EQ(after->representative.streamId, 3);
  EXPECT_EQ(LiveChannelGroupService::availableTiers(*after),
            (std::vector<T>{T::fhd, T::hd, T::sd}));
  // The same lists again change nothing: no stream becomes its own backup.
  const auto sizes = std::pair(service.familyCount(), service.groupedStreamCount());
  service.consolidateForDisplay({channel(3, "Pro TV FHD"), channel(1, "Pro TV HD")});
  // Streams 1 and 3 arrive a second time under the same ids. They must be recognised as the
  // variants already stored, otherwise they would fill the backup places.
  EXPECT_TRUE(service.groupForListStream(channel(2, ""))->backupByTier.empty());
  EXPECT_EQ(std::pair(service.familyCount(), service.groupedStreamCount()), sizes);
}

TEST_F(LiveChannelFamilies, WithoutOperatorIdsFamiliesFormByName) {
  // With no operator ids there is no id to build the key from, so the key uses the base name. Both
  // streams share that name, and that is enough for a family.
  reset(false);
  service.consolidateForDisplay({channel(1, "Pro TV HD", "protv.ro"), channel(2, "Pro TV SD")});
  const auto g = service.groupForListStream(channel(2, "Pro TV SD"));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->key, "name:pro tv");
  EXPECT_EQ(g->listEpgChannelId, "protv.ro");  // the first member's dotted id
  // Without an alias table the canonical form is only the trimmed id in lower case.
  EXPECT_EQ(service.canonicalEpgId(" ProTV.RO "), "protv.ro");
}

TEST_F(LiveChannelFamilies, BadInputFormsNothing) {
  // The last two names would form a family if they had ids. The others are empty, blank or made of
  // a tier or backup word alone.
  const std::vector<LiveStream> junk{
      channel(0, ""),         channel(0, "   "),       channel(0, "\u1D34\u1D30"),
      channel(0, "(backup)"), channel(0, "Pro TV HD"), channel(0, "Pro TV SD")};
  const auto rows = service.consolidateForDisplay(junk);
  // Streams without an id have no identity to index: nothing merges, nothing is found by id 0.
  EXPECT_EQ(rows, junk);
  EXPECT_FALSE(service.groupForListStream(channel(0, "Pro TV HD")));
  service.indexCatchupCatalog({channel(0, "Pro TV HD")});
  EXPECT_EQ(service.catchupStreamCount(), 0u);
  EXPECT_EQ(service.formatListDisplayName(channel(5, "")), "");
  // An empty name has no tier of its own, and the badge then falls back to SD, in line with the
  // rule that a plain name counts as SD.
  EXPECT_EQ(LiveChannelGroupService::tierBadgeForStream(channel(5, "")), T::sd);
}

TEST_F(LiveChannelFamilies, EpgLookupKeysInOrder) {
  // The keys go from the most exact to the loosest: stream id, EPG id as given and then in lower
  // case, canonical and table forms, and last the channel name. Spaces around the inputs are cut
  // first.
  const auto keys = epgLookupKeysForChannel(service, " Travel Mix HD ", " Prima.TV.ro ", 42);
  // Two ids stand in the list twice because different rules lead to them. Repeats are not removed,
  // so the whole sequence is compared.
  const std::vector<std::string> expected{
      "42",           "Prima.TV.ro", "prima.tv.ro", "primatv.ro",   "prima.tv.ro",
      "primatvhd.ro", "prima tv",    "primatv.ro",  "travelmix.ro", "travel mix hd"};
  EXPECT_EQ(keys, expected);
  // With no EPG id and no name, only the stream id is left, even when it is 0.
  EXPECT_EQ(epgLookupKeysForChannel(service, "", "", 0), (std::vector<std::string>{"0"}));
  const auto e = epgLookupKeysForChannel(service, "E! Entertainment", "", 1);
  // The first key is the stream id; it and the last key are left out, so only the forms made from
  // the name are compared.
  EXPECT_EQ(std::vector<std::string>(e.begin() + 1, e.end() - 1),
            (std::vector<std::string>{"eentertainment", "eentertainmenthd.ro"}));
  EXPECT_EQ(epgLookupKeysForChannel(service, "FilmBox Extra", "", 1).size(), 7u);
  // Just two keys here, while the shorter name on the next line gets a dedicated 4K id. With an
  // empty EPG id, index 1 is the first key after the stream id.
  EXPECT_EQ(epgLookupKeysForChannel(service, "Digi Sport 4K", "", 1).size(), 2u);
  EXPECT_EQ(epgLookupKeysForChannel(service, "Digi 4K", "", 1)[1], "digi4k.ro");
  EXPECT_EQ(epgLookupKeysForChannel(service, "Prima Sport 4K", "", 1)[1], "prima4k.ro");
  EXPECT_EQ(epgLookupKeysForChannel(service, "Travel RO", "", 1)[1], "travelchannel.ro");
}

TEST_F(LiveChannelFamilies, TheGuideFindsAFamilyMembersListings) {
  // The lookup is made before the list is folded and still finds the family, as it shares the
  // service and copies nothing out of it.
  const CatalogueEpgChannelLookup lookup(sharedService);
  service.consolidateForDisplay(
      {channel(5, "Pro TV HD"), channel(6, "Pro TV FHD"), channel(7, "Pro TV HD backup")});
  // Stream 7 is the HD backup. It comes first as the one asked for and is not repeated after the
  // FHD and HD primaries.
  EXPECT_EQ(lookup.epgLookupStreamIds(channel(7, "")), (std::vector<std::int64_t>{7, 6, 5}));
}

// A catalogue of a few thousand channels: families of several qualities (by the operator's ids,
// their aliases, short panel ids and by name alone), backups, foreign feeds, dedicated 4K feeds,
// the special station, plain channels, archive flags and ids of the archive table, logos of
// every rank.
std::vector<LiveStream> catalogueWithFamilies(std::int64_t firstId, int channels) {
  // The lengths of these arrays, 14, 8, 7 and 5, are written into the loop as divisors; a change
  // to an array needs the same change there.
  const char* stations[] = {"Pro TV",  "Antena 1",     "HBO",      "HBO 2",           "Kanal D",
                            "Digi 24", "Digi Sport 1", "Prima TV", "Antena 3 CNN",    "Eurosport 1",
                            "Acasa",   "Film Now",     "AXN",      "Antena 3 Suceava"};
  const char* tiers[] = {" HD", " SD", " FHD", " 4K", "", " HD backup", " HEVC", " FIBRA"};
  const char* ids[] = {"", "protv.ro", "prima.tv.ro", "hbo", "hbo.hu", "digi4k.ro", "antena1.ro"};
  const char* logos[] = {"", "http://imghost/a.png", "http://x/extract/b.png",
                         "http://progold/c.png", "http://x/spania.png"};
  std::vector<LiveStream> list;
  for (int k = 0; k < channels; ++k) {
    const std::int64_t id = firstId + k;
    const int station = k % 14;
    // Every ninth channel is a plain one. The others run through the stations and move to the next
    // tier after each 14 channels, so k = 0 is the first station in HD and k = 14 the same station
    // in SD.
    std::string name = k % 9 == 8 ? "Channel " + std::to_string(k)
                                  : std::string(stations[station]) + tiers[(k / 14) % 8];
    if (k % 50 == 49) name += " " + std::to_string(k / 50);  // another family of the station
    // The EPG id changes every three channels, out of step with the stations, so names meet
    // matching, foreign and empty ids.
    LiveStream s = channel(id, std::move(name), ids[(k / 3) % 7]);
    s.streamIcon = logos[k % 5];
    s.tvArchive = k % 4 == 0;
    // The flagged channels, those with k divisible by 4, get 0 or 4 days, so both a missing and a
    // given duration occur. Others carry days without a flag.
    s.tvArchiveDuration = k % 8;
    list.push_back(std::move(s));
  }
  // Ids of the archive table among them.
  for (const std::int64_t archived : {1, 3, 7, 10, 14}) {
    // These five ids are the same in each generated list, whatever firstId is, so a later list
    // also brings streams that are already indexed.
    list.push_back(channel(archived, "Pro TV HD", "protv.ro"));
  }
  return list;
}

// Both services need the same settings before their first fold, since tables, panel and logo host
// all have a part in the result.
void configure(LiveChannelGroupService& groups) {
  groups.setTables(LiveChannelTables::fromIds(ruleSettings().liveEpgIds));
  groups.setOnOperatorPanel(true);
  groups.setLogoImageHost(ruleSettings().liveLogoImageHost);
}

// What the index answers for each channel of the lists.
void expectSameIndex(const LiveChannelGroupService& expected, const LiveChannelGroupService& actual,
                     const std::vector<std::vector<LiveStream>>& lists) {
  EXPECT_EQ(actual.revision(), expected.revision());
  EXPECT_EQ(actual.familyCount(), expected.familyCount());
  EXPECT_EQ(actual.groupedStreamCount(), expected.groupedStreamCount());
  EXPECT_EQ(actual.catchupKeyCount(), expected.catchupKeyCount());
  EXPECT_EQ(actual.catchupStreamCount(), expected.catchupStreamCount());
  for (const auto& list : lists) {
    for (const LiveStream& s : list) {
      SCOPED_TRACE(s.name);
      const auto want = expected.groupForListStream(s);
      const auto got = actual.groupForListStream(s);
      // Both sides must find a family or both must find none; only then may the group be read. The
      // macro leaves this helper, not the test that calls it.
      ASSERT_EQ(got == nullptr, want == nullptr);
      if (want) {
        // Each service holds its own group objects, so the contents are compared and not the
        // pointers.
        EXPECT_EQ(got->key, want->key);
        EXPECT_EQ(got->displayName, want->displayName);
        EXPECT_EQ(got->representative, want->representative);
        EXPECT_EQ(got->primaryByTier, want->primaryByTier);
        EXPECT_EQ(got->backupByTier, want->backupByTier);
        EXPECT_EQ(got->listEpgChannelId, want->listEpgChannelId);
      }
      EXPECT_EQ(actual.catchupStreamForList(s), expected.catchupStreamForList(s));
      EXPECT_EQ(actual.archiveDurationDaysForList(s), expected.archiveDurationDaysForList(s));
    }
  }
}

// A large list is folded on a worker over a copy of the index: its rows, and the index and
// revision it leaves, are those of the fold in place; a list indexed on the UI thread while the
// worker folds is not lost (the fold is done again over it).
TEST_F(LiveChannelFamilies, AFoldOnAWorkerEqualsTheFoldInPlace) {
  // The first ids lie far enough apart that the three lists share nothing but the five archive
  // ids.
  const auto earlier = catalogueWithFamilies(100000, 1500);
  // The list is handed over as a shared pointer to const, so the worker can read it while this
  // thread goes on, and nobody can change it under the fold.
  const auto large =
      std::make_shared<const std::vector<LiveStream>>(catalogueWithFamilies(200000, 4000));
  const auto meanwhile = catalogueWithFamilies(300000, 800);
  for (const bool changedMeanwhile : {false, true}) {
    SCOPED_TRACE(changedMeanwhile ? "a list indexed during the fold" : "nothing changed");
    LiveChannelGroupService inPlace;
    LiveChannelGroupService offLoop;
    // Both services start from an index that is already filled, so the large list is merged into
    // stored families and not into an empty index.
    for (auto* groups : {&inPlace, &offLoop}) {
      configure(*groups);
      groups->consolidateForDisplay(earlier);
    }
    // Remembered so that a change can show whether the worker's result was already taken over.
    const auto revision = offLoop.revision();
    auto folding = offLoop.consolidateForDisplayOffLoop(large);
    // Taken before this thread went on only where the worker was the quicker.
    const bool takenAtOnce = offLoop.revision() != revision;
    if (changedMeanwhile) offLoop.consolidateForDisplay(meanwhile);
    const auto got = support::blockingWait(std::move(folding));

    // The place in an index can depend on which list came first, so the service folded in place
    // must follow the order that really happened: the smaller list before the large one if the
    // worker's result was still open, after it if that had been taken.
    if (changedMeanwhile && !takenAtOnce) inPlace.consolidateForDisplay(meanwhile);
    const auto want = inPlace.consolidateForDisplay(*large);
    if (changedMeanwhile && takenAtOnce) inPlace.consolidateForDisplay(meanwhile);
    // Makes sure that the large list really forms families; two unfolded lists would be equal as
    // well and prove nothing.
    EXPECT_LT(want.size(), large->size()) << "families are folded";
    EXPECT_EQ(got, want);
    expectSameIndex(inPlace, offLoop, {earlier, *large, meanwhile});
  }
}

}  // namespace tarvio::catalogue::test
