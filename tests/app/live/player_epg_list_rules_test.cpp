/*
 * Pins down how the player's programme lists are built, merged, focused and classified, by calling
 * free functions on small hand-made guides. The helper programme() makes hour-long entries around
 * the fixed clock kNow, which is passed to the rules that depend on time, so results don't follow
 * the real clock. List results are mostly compared through titles(), which makes an expectation
 * read as the row order. Two ways of matching run through the tests: by start timestamp and, where
 * one is missing, by start text plus title.
 */
#include "live/player_epg_list_rules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarvio::live {
namespace {

using data::EpgEntry;
using Entries = std::vector<EpgEntry>;

// A pinned "now" on a whole hour; programmes are an hour long, `hour` 0 is on air.
constexpr std::int64_t kNow = 1'700'002'800 + 600;  // ten minutes into an hour
constexpr std::int64_t kHour = 3600;
// Start of the hour that contains kNow: programme(0) runs from kNow - 600 to kNow + 3000, and
// programme(-1) stops exactly where it starts.
constexpr std::int64_t kOnAirStart = kNow - 600;

// The timestamps must be set before withResolvedStartEnd(), which fills the start and end texts
// from them. Tests that later zero a timestamp rely on those texts staying behind.
EpgEntry programme(int hour, std::string title) {
  EpgEntry e;
  e.title = std::move(title);
  e.startTimestamp = kOnAirStart + hour * kHour;
  e.stopTimestamp = e.startTimestamp + kHour;
  return e.withResolvedStartEnd();
}

// The days go in unchanged, so a test can also pass 0, for which the replay rule falls back to a
// default window.
data::LiveStream archiveChannel(std::int64_t days) {
  data::LiveStream s;
  s.streamId = 7;
  s.name = "Arhiva";
  s.tvArchive = true;
  s.tvArchiveDuration = days;
  return s;
}

// Keeps order and repeats, so comparing the result catches a wrong sort or a duplicate as well as
// a missing row.
std::vector<std::string> titles(const Entries& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.title);
  return out;
}

TEST(PlayerEpgListRulesTest, ArchiveRowsHaveTheTitledCurrentFirstThenReplayableNewestFirstOnce) {
  const EpgEntry now = programme(0, "Acum");
  EpgEntry noTimePart = programme(-3, "Fără oră");
  // The first ten characters are the date; only the time after them is spoiled. The timestamp
  // stays valid, so the row is dropped because of its text alone.
  noTimePart.start = noTimePart.start.substr(0, 10) + " 9";  // no "HH:MM"
  EpgEntry noTimestamp = programme(-4, "Fără moment");
  // The opposite case: the resolved texts remain, but they don't make up for a missing timestamp.
  noTimestamp.startTimestamp = 0;
  noTimestamp.stopTimestamp = 0;
  // Three archive days are 72 hours, so the entry 74 hours back falls out and the one 70 hours
  // back stays. The doubled "Una" must come out once, and the future entry not at all.
  const Entries listings{programme(-2, "Două"),
                         programme(-1, "Una"),
                         programme(-1, "Una"),
                         now,
                         programme(1, "Viitor"),
                         programme(-24 * 3 - 2, "Prea veche"),
                         noTimePart,
                         noTimestamp,
                         programme(-24 * 3 + 2, "Încă în arhivă")};
  EXPECT_EQ(titles(buildArchiveReplayList(listings, now, archiveChannel(3), kNow)),
            (std::vector<std::string>{"Acum", "Una", "Două", "Încă în arhivă"}));

  EpgEntry untitled = now;
  // The listing still holds a titled "Acum", yet it doesn't reappear below: it has not ended, so
  // it is no replay row, and the untitled argument can't put it on top.
  untitled.title.clear();
  EXPECT_EQ(titles(buildArchiveReplayList(listings, untitled, archiveChannel(3), kNow)),
            (std::vector<std::string>{"Una", "Două", "Încă în arhivă"}))
      << "an untitled current programme is not put on top";

  // Below one day the channel keeps seven; the programme five days back is then offered.
  const Entries older{programme(-24 * 5, "Cinci zile")};
  EXPECT_EQ(titles(buildArchiveReplayList(older, std::nullopt, archiveChannel(0), kNow)),
            (std::vector<std::string>{"Cinci zile"}));
  // The entry offered a moment ago vanishes for a default stream, so the seven-day fallback
  // doesn't stand in for having an archive.
  EXPECT_TRUE(buildArchiveReplayList(older, std::nullopt, data::LiveStream{}, kNow).empty())
      << "no archive, nothing to replay";
}

TEST(PlayerEpgListRulesTest, AFreshGuideKeepsTheShownFlagsAndTextsAndNeverShrinksIt) {
  EpgEntry shown = programme(-1, "Trecut");
  shown.hasArchive = true;
  shown.isNowPlaying = true;
  const Entries existing{shown, programme(0, "Acum")};

  EpgEntry fresh;  // same start, blank texts, no flags
  fresh.title = "Trecut nou";
  fresh.startTimestamp = shown.startTimestamp;
  EpgEntry later;
  later.title = "Mai târziu";
  later.startTimestamp = kOnAirStart + 5 * kHour;
  later.stopTimestamp = later.startTimestamp + kHour;
  // Three fresh entries against two shown ones, so the fresh list is used. Its first entry pairs
  // with the shown one by start timestamp although the titles differ, and the fresh title wins.
  const Entries merged = mergeEpgTimelineListings({fresh, programme(0, "Acum"), later}, existing);
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0].title, "Trecut nou");
  EXPECT_TRUE(merged[0].hasArchive);
  // The flag is carried over although this programme has ended by kNow; the merge gets no clock
  // and doesn't judge it.
  EXPECT_TRUE(merged[0].isNowPlaying);
  EXPECT_EQ(merged[0].start, shown.start);
  EXPECT_EQ(merged[0].end, shown.end) << "no stop time to resolve it from: the shown text";
  EXPECT_FALSE(merged[2].start.empty()) << "an unmatched entry is resolved";

  // Shorter or empty: the shown guide, resolved.
  EpgEntry unresolved;
  unresolved.title = "Fără texte";
  unresolved.startTimestamp = kOnAirStart;
  unresolved.stopTimestamp = kOnAirStart + kHour;
  const Entries shownUnresolved{unresolved, programme(1, "Apoi")};
  // With zero or one fresh entry against two shown ones the answer is discarded whole: "Singura"
  // is not appended to the kept rows.
  for (const Entries& answer : {Entries{}, Entries{programme(3, "Singura")}}) {
    const Entries kept = mergeEpgTimelineListings(answer, shownUnresolved);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], unresolved.withResolvedStartEnd());
    EXPECT_FALSE(kept[0].start.empty());
  }
}

TEST(PlayerEpgListRulesTest, PanelAndTimelineListsTakeEachProgrammeOnceInStartOrder) {
  const EpgEntry now = programme(0, "Acum");
  const EpgEntry next = programme(1, "Urmează");
  // Blanks rather than an empty string, so a title has to be trimmed before it counts as present.
  EpgEntry blank = programme(2, "  ");
  // The panel keeps the listing's repeats, adds now and next once, skips a blank title.
  EXPECT_EQ(titles(buildMergedPlayerEpgListings({programme(-1, "A"), programme(-1, "A"), now}, now,
                                                next)),
            (std::vector<std::string>{"A", "A", "Acum", "Urmează"}));
  EXPECT_EQ(titles(buildMergedPlayerEpgListings({}, blank, std::nullopt)),
            std::vector<std::string>{});

  // The timeline drops repeats and adds a titled current programme missing from the guide.
  const Entries guide{programme(1, "Urmează"), programme(-1, "A"), programme(-1, "A")};
  // The guide's starts are +1, -1 and -1 hours. With the current programme at 0 they become -1, 0,
  // +1, which shows sorting, dropping the repeat and inserting in one result.
  EXPECT_EQ(titles(buildPlayerEpgTimelineList(guide, now)),
            (std::vector<std::string>{"A", "Acum", "Urmează"}));
  EpgEntry untitled = now;
  untitled.title.clear();
  EXPECT_EQ(titles(buildPlayerEpgTimelineList(guide, untitled)),
            (std::vector<std::string>{"A", "Urmează"}));
}

// The cases follow the order of precedence: a listed current programme, then the row on air by the
// clock, then a row flagged as playing, then row 0.
TEST(PlayerEpgListRulesTest, FirstFocus) {
  const Entries timeline{programme(-2, "A"), programme(-1, "B"), programme(0, "C"),
                         programme(1, "D")};
  EpgEntry byTextOnly = programme(1, "D");
  // The start text survives, so only text plus title can lead to row 3; the clock would give row
  // 2.
  byTextOnly.startTimestamp = 0;
  EpgEntry flagged;
  flagged.title = "Fără ore";
  flagged.isNowPlaying = true;
  EpgEntry bare;
  bare.title = "X";
  const struct {
    const char* name;
    Entries timeline;
    std::optional<EpgEntry> current;
    int index;
  } cases[] = {
      {"empty", {}, std::nullopt, 0},
      {"one row", {programme(-1, "B")}, programme(5, "Z"), 0},
      {"a current by timestamp beats the clock", timeline, programme(-2, "A"), 0},
      {"a current by start text and title", timeline, byTextOnly, 3},
      {"a current not listed: the clock", timeline, programme(7, "Z"), 2},
      {"the clock", timeline, std::nullopt, 2},
      {"the flag", {bare, flagged}, std::nullopt, 1},
      {"nothing", {bare, bare}, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(playerEpgTimelineFocusIndex(c.timeline, c.current, kNow), c.index) << c.name;
  }
}

TEST(PlayerEpgListRulesTest, NowAndNextOfAListing) {
  const Entries guide{programme(-1, "A"), programme(0, "B"), programme(1, "C"), programme(2, "D")};
  EXPECT_EQ(resolveTimelineNowPlaying(guide, std::nullopt, kNow)->title, "B");
  EXPECT_EQ(resolveTimelineNowPlaying({}, programme(9, "Z"), kNow)->title, "Z");
  EXPECT_EQ(resolveTimelineNextPlaying(guide, std::nullopt, std::nullopt, kNow)->title, "C");
  // The third argument is the now entry and it overrides the clock: "B" is on air, but with "C"
  // given as now the next one is "D".
  EXPECT_EQ(resolveTimelineNextPlaying(guide, std::nullopt, programme(1, "C"), kNow)->title, "D");

  // Nothing on air by the clock: the hint's match (by timestamp, then by text), else the hint.
  const std::int64_t later = kNow + 10 * kHour;
  // The title "?" matches nothing, so the pair is found by timestamp, and the guide's own entry is
  // returned rather than the hint.
  EXPECT_EQ(resolveTimelineNowPlaying(guide, programme(2, "?"), later)->title, "D");
  EpgEntry byText = programme(1, "C");
  byText.startTimestamp = 0;
  EXPECT_EQ(resolveTimelineNowPlaying(guide, byText, later)->title, "C");
  EXPECT_EQ(resolveTimelineNowPlaying(guide, programme(9, "Z"), later)->title, "Z");
  EXPECT_FALSE(resolveTimelineNowPlaying(guide, std::nullopt, later));

  // No now entry and none on air: the next hint itself is next, not the programme after it.
  EXPECT_EQ(resolveTimelineNextPlaying(guide, programme(2, "D"), std::nullopt, later)->title, "D");
  EXPECT_EQ(resolveTimelineNextPlaying(guide, programme(1, "C"), std::nullopt, later)->title, "C");
  // A flagged entry counts as on air.
  Entries flagged = guide;
  flagged[0].isNowPlaying = true;
  // The flagged "A" outranks the next hint, so the answer is the row after "A".
  EXPECT_EQ(resolveTimelineNextPlaying(flagged, programme(3, "?"), std::nullopt, later)->title,
            "B");
}

// The arguments aren't symmetric: the first is the list entry whose timestamp is returned, the
// second is the programme being looked for.
TEST(PlayerEpgListRulesTest, MatchingAnEntry) {
  EpgEntry a = programme(0, "A");
  EpgEntry textOnly = a;
  textOnly.startTimestamp = 0;
  EpgEntry otherTitle = a;
  otherTitle.title = "B";
  EXPECT_EQ(timelineMatchTs(a, otherTitle), a.startTimestamp) << "timestamps decide alone";
  EXPECT_EQ(timelineMatchTs(a, textOnly), a.startTimestamp);
  EXPECT_FALSE(timelineMatchTs(textOnly, a)) << "the entry needs a timestamp";
  EpgEntry noText = textOnly;
  noText.start.clear();
  // Without a timestamp or a start text on the target, an equal title isn't enough.
  EXPECT_FALSE(timelineMatchTs(a, noText));
  EXPECT_FALSE(findTimelineEntry({a}, std::nullopt));
  EXPECT_EQ(findTimelineEntry({textOnly}, a)->title, "A") << "second pass: text and title";
}

// The flag and the match with the current programme can make a row live without any times; an
// untimed row with neither counts as future.
TEST(PlayerEpgListRulesTest, RowKinds) {
  const EpgEntry current = programme(0, "Acum");
  EpgEntry bare;
  bare.title = "Fără ore";
  EpgEntry flagged = bare;
  flagged.isNowPlaying = true;
  EpgEntry startOnly;
  startOnly.startTimestamp = kNow - 10;
  const struct {
    const char* name;
    EpgEntry entry;
    std::optional<EpgEntry> current;
    PlayerEpgRowKind kind;
  } cases[] = {
      {"the current programme", current, current, PlayerEpgRowKind::live},
      {"on air by the clock", current, std::nullopt, PlayerEpgRowKind::live},
      {"ended", programme(-1, "A"), current, PlayerEpgRowKind::past},
      {"to come", programme(1, "B"), current, PlayerEpgRowKind::future},
      {"no timestamps", bare, current, PlayerEpgRowKind::future},
      {"no timestamps, flagged", flagged, std::nullopt, PlayerEpgRowKind::live},
      {"no timestamps, the current", bare, bare, PlayerEpgRowKind::live},
      {"a start before now without a stop", startOnly, current, PlayerEpgRowKind::past},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(playerEpgRowKind(c.entry, c.current, kNow), c.kind) << c.name;
  }
}

}  // namespace
}  // namespace tarvio::live
