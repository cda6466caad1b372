/*
 * Checks the rules that turn sports events into the texts and the order of the programme. The
 * display tests cover match states, round labels, kick-off clocks and channel texts; the programme
 * tests send event lists through the grouper, which orders them by hour and league, and through
 * the sections, which split them into soon and later. Where a result depends on the time zone or
 * the present moment, the zone is pinned for the scope and the clock is a manual one set to a
 * fixed local time. Small helpers build short events and reduce the results to ids, so a
 * comparison checks membership and order at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sports/sports_event_display.h"
#include "sports/sports_program_grouper.h"
#include "sports/sports_program_sections.h"
#include "sports_test_support.h"

using namespace tarvio::sports;
using tarvio::sports::test::localMs;
using tarvio::sports::test::ScopedTimeZone;
using tarvio::support::ManualClock;

namespace {

// A null time or leagueId leaves that field at the record's default, which is not the same as
// setting an empty text.
SportsEvent event(const char* id, const char* league = "", std::optional<std::int64_t> ms = {},
                  const char* time = nullptr, const char* leagueId = nullptr) {
  SportsEvent e{.id = id, .sport = "Soccer", .league = league};
  e.timestamp = ms;
  if (time) e.time = time;
  if (leagueId) e.leagueId = leagueId;
  return e;
}

std::vector<std::string> ids(const std::vector<SportsEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.id);
  return out;
}

// Each hour as its league groups, each league as its event ids.
std::vector<std::vector<std::vector<std::string>>> shape(
    const std::vector<SportsProgramHourGroup>& hours) {
  std::vector<std::vector<std::vector<std::string>>> out;
  for (const auto& hour : hours) {
    // The reference stays valid while the leagues are filled, because the outer vector grows again
    // only at the next hour.
    auto& leagues = out.emplace_back();
    for (const auto& league : hour.leagueGroups) leagues.push_back(ids(league.events));
  }
  return out;
}

}  // namespace

TEST(SportsEventDisplay, DisplayState) {
  struct Case {
    const char* status;
    SportsMatchDisplayState state;
  };
  // Live is also the fallback: an absent status and "NS" both resolve to it. Matching ignores case
  // and surrounding spaces, so " ht " counts as half time.
  const Case cases[] = {
      {nullptr, SportsMatchDisplayState::live},
      {"NS", SportsMatchDisplayState::live},
      {" ht ", SportsMatchDisplayState::halfTime},
      {"HT", SportsMatchDisplayState::halfTime},
      {"Half Time", SportsMatchDisplayState::halfTime},
      {"2H", SportsMatchDisplayState::live},
      {"67'", SportsMatchDisplayState::live},
      {"FT", SportsMatchDisplayState::finished},
      {"Postponed", SportsMatchDisplayState::postponed},
      {" PST ", SportsMatchDisplayState::postponed},
      {"Abandoned", SportsMatchDisplayState::postponed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status ? c.status : "(absent)");
    SportsEvent e;
    if (c.status) e.status = c.status;
    EXPECT_EQ(resolveMatchDisplayState(e), c.state);
  }
}

TEST(SportsEventDisplay, RoundLabelsAndContextLine) {
  struct Case {
    const char* round;
    std::optional<std::string> romanian;
    std::optional<std::string> other;
  };
  // Only a bare number gets the word of the chosen language: "12" becomes "Etapa 12" or "Round
  // 12". A label that already has its word keeps it in both languages, with the spaces tidied and
  // the case adjusted, though "UCL" keeps its capitals. A blank or absent round gives no label.
  const Case cases[] = {
      {"12", "Etapa 12", "Round 12"},
      {" round 12 ", "Round 12", "Round 12"},
      {"ETAPA 5", "Etapa 5", "Etapa 5"},
      {"GROUP A", "Group A", "Group A"},
      {"UCL final", "UCL Final", "UCL Final"},
      {"quarter   FINALS", "Quarter Finals", "Quarter Finals"},
      {"   ", std::nullopt, std::nullopt},
      {nullptr, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.round ? c.round : "(absent)");
    SportsEvent e;
    if (c.round) e.roundLabel = c.round;
    EXPECT_EQ(formatRoundLabel(e, true), c.romanian);
    EXPECT_EQ(formatRoundLabel(e, false), c.other);
  }
  // The round label wins over the word LIVE, which appears only when a live match has no round. A
  // finished match without a round gets no line.
  SportsEvent live;
  live.status = "2H";
  EXPECT_EQ(matchContextSubline(live, false), "LIVE");
  live.roundLabel = "7";
  EXPECT_EQ(matchContextSubline(live, true), "Etapa 7");
  SportsEvent finished;
  finished.status = "FT";
  EXPECT_EQ(matchContextSubline(finished, false), std::nullopt);
  // The first letter takes two bytes in UTF-8, so the upper-casing has to work on characters and
  // not on bytes.
  EXPECT_EQ(_titleCaseWords("ştiinţa cluj"), "Ştiinţa Cluj");
}

TEST(SportsEventDisplay, KickOffClockShowsTheViewersLocalTime) {
  // 19:00 UTC is 22:00 in Bucharest in June.
  const auto zoned = event("z", "", std::nullopt);
  // The timestamp is in milliseconds and stands for 19:00 UTC on 11 June 2026.
  const SportsEvent fromZulu{.timestamp = 1781204400000};
  struct Zone {
    const char* name;
    const char* clock;
    const char* hour;
  };
  const Zone zones[] = {{"Europe/Bucharest", "22:00", "22:00"}, {"UTC", "19:00", "19:00"}};
  for (const auto& z : zones) {
    SCOPED_TRACE(z.name);
    ScopedTimeZone pinned(z.name);
    EXPECT_EQ(SportsProgramSections::formatClock(fromZulu), z.clock);
    EXPECT_EQ(SportsProgramGrouper::_hourLabel(fromZulu), z.hour);
  }
  ScopedTimeZone pinned("Europe/Bucharest");
  // Seconds are dropped and single digits padded, so "9:5:00" reads "09:05". Text without a colon
  // comes back unchanged.
  const std::pair<const char*, const char*> texts[] = {
      {"20:45:00", "20:45"}, {"9:5:00", "09:05"}, {"2045", "2045"}, {" 7:30 ", "07:30"}};
  for (const auto& [time, clock] : texts) {
    SCOPED_TRACE(time);
    EXPECT_EQ(SportsProgramSections::formatClock(event("t", "", {}, time)), clock);
  }
  // The time text wins over the timestamp; an empty one falls back to it.
  SportsEvent both = fromZulu;
  both.time = "18:30:00";
  EXPECT_EQ(SportsProgramSections::formatClock(both), "18:30");
  both.time = "  ";
  EXPECT_EQ(SportsProgramSections::formatClock(both), "22:00");
  EXPECT_EQ(SportsProgramSections::formatClock(zoned), "—");
  // The hour label cuts the minutes off, so half past nine belongs to the "09:00" group.
  EXPECT_EQ(SportsProgramGrouper::_hourLabel(event("t", "", {}, "9:30")), "09:00");
  EXPECT_EQ(SportsProgramGrouper::_hourLabel(zoned), "—");
}

TEST(SportsEventDisplay, ChannelTexts) {
  const tarvio::ui::AppStrings ro(tarvio::data::AppUiLanguage::romanian);
  const tarvio::ui::AppStrings en(tarvio::data::AppUiLanguage::english);
  const SportHubChannelMatch confirmed{.displayName = "Digi Sport 1",
                                       .confidence = 100,
                                       .epgConfirmed = true,
                                       .epgNow = "  FCSB - CFR Cluj  "};
  // The programme title here is only spaces, which has to count as no title at all.
  const SportHubChannelMatch likely{.displayName = "TV", .confidence = 70, .epgNow = "  "};
  EXPECT_EQ(channelMatchStatusLabel(confirmed, en), en.sportHubEpgConfirmedInEpg());
  EXPECT_EQ(channelMatchStatusLabel(likely, ro), ro.sportHubPossiblyAvailable());
  // A programme title is trimmed and used first. Without one the league name followed by LIVE
  // stands in, and without a league the general fallback text does.
  EXPECT_EQ(channelEpgTitle(confirmed, en, "Superliga"), "FCSB - CFR Cluj");
  EXPECT_EQ(channelEpgTitle(likely, en, "Superliga"), "Superliga LIVE");
  EXPECT_EQ(channelEpgTitle(likely, ro, ""), ro.sportHubMatchReasonFallback(""));

  // Six channels give four lines, the upper limit of the preview. The first line adds the
  // programme title after a dash; the others have none and show only the name.
  SportHubEventMatch six;
  for (int i = 0; i < 6; ++i) six.channels.push_back(likely);
  six.channels[0] = confirmed;
  EXPECT_EQ(channelPreviewLines(six), (std::vector<std::string>{"1. Digi Sport 1 — FCSB - CFR Cluj",
                                                                "2. TV", "3. TV", "4. TV"}));
  // A channel without a name loses its line but still uses up its number, so the next one stays
  // "2." although it is the only line left.
  SportHubChannelMatch nameless = likely;
  nameless.displayName = "";
  EXPECT_EQ(channelPreviewLines(SportHubEventMatch{{nameless, likely}}),
            (std::vector<std::string>{"2. TV"}));  // "1. " is too short
  // A confidence of 59 gives no line, while the 70 of the channel it was copied from does.
  SportHubChannelMatch weak = likely;
  weak.confidence = 59;
  EXPECT_TRUE(channelPreviewLines(SportHubEventMatch{{weak}}).empty());  // no badge
  EXPECT_TRUE(channelPreviewLines(SportHubEventMatch{}).empty());
}

TEST(SportsProgram, GroupsByHourThenLeagueWithTheWorldCupFirst) {
  ScopedTimeZone pinned("Europe/Bucharest");
  // The clock stands on a day of the 2026 World Cup. The grouper takes it as an argument, so the
  // result does not depend on the day the test runs.
  const ManualClock inside(localMs(2026, 6, 11, 12));
  const auto at = [](int hour, int minute = 0) { return localMs(2026, 6, 11, hour, minute); };
  const std::vector<SportsEvent> events = {
      event("pl-20", "Premier League", at(20, 30)),
      event("sl-18", "Superliga", at(18)),
      event("none", "", {}),
      event("bl-18", "Bundesliga", at(18, 30)),
      event("wc-21", "FIFA World Cup", at(21), nullptr, "4429"),
      event("sl-18b", "Superliga", at(18, 15)),
      event("text-19", "Serie A", {}, "19:45"),
      event("pl-20b", "Premier League", at(20)),
  };
  // The hour with the World Cup match comes first although 21:00 is the latest timed hour. Within
  // 18:00 the leagues go by name, so Bundesliga leads even though its match starts half an hour
  // after the first Superliga one. Within a league the events go by time, which puts the 20:00
  // match ahead of the 20:30 one listed before it.
  EXPECT_EQ(shape(SportsProgramGrouper::group(events, inside)),
            (std::vector<std::vector<std::vector<std::string>>>{
                {{"wc-21"}},
                {{"bl-18"}, {"sl-18", "sl-18b"}},
                {{"pl-20b", "pl-20"}},
                {{"none"}},  // untimed events after timed ones; "" before "19:45"
                {{"text-19"}},
            }));
  EXPECT_TRUE(SportsProgramGrouper::group({}, inside).empty());
}

TEST(SportsProgram, LeaguesWithAWorldCupMatchLeadTheirHour) {
  ScopedTimeZone pinned("UTC");
  const ManualClock inside(localMs(2026, 6, 11, 12));
  // The three kick-offs are 20:00, 20:01 and 20:02, so they share one hour. The earliest match, of
  // Zeta League, still comes last, because leagues are not ordered by kick-off.
  const std::int64_t at = localMs(2026, 6, 11, 20);
  const std::vector<SportsEvent> events = {
      event("zz", "Zeta League", at),
      event("wc", "A Friendly Cup", at + 60'000, nullptr, "4429"),
      event("aa", "Alpha League", at + 120'000),
  };
  const auto hours = SportsProgramGrouper::group(events, inside);
  // One hour: the league holding the World Cup match first, then the others by name.
  EXPECT_EQ(shape(hours),
            (std::vector<std::vector<std::vector<std::string>>>{{{"wc"}, {"aa"}, {"zz"}}}));
}

TEST(SportsProgram, SectionsSplitAtTheSoonWindow) {
  for (const char* zone : tarvio::sports::test::kZones) {
    SCOPED_TRACE(zone);
    // The zone has to be pinned before localMs() runs, so that noon means noon in that zone.
    ScopedTimeZone pinned(zone);
    const ManualClock now(localMs(2026, 6, 11, 12));
    const std::int64_t t = now.nowMs();
    // The soon window leaves out its start and includes its end. A match starting exactly now is
    // not in it, one exactly three hours ahead (10,800,000 ms) is, and one a second later falls
    // outside.
    const std::vector<SportsEvent> events = {
        event("started", "A", t - 10 * 60'000),
        event("now", "A", t),
        event("edge", "A", t + 10'800'000),
        event("beyond", "A", t + 10'801'000),
        event("soon", "B", t + 60'000),
        event("untimed", "A", {}, "20:00"),
        event("wc", "FIFA World Cup", t + 11'000'000, nullptr, "4429"),
    };
    const auto sections = SportsProgramSections::fromEvents(events, now);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].section, SportsProgramSection::soon);
    // The list is sorted by time: one minute ahead comes before three hours ahead, though the
    // input has them the other way round.
    EXPECT_EQ(ids(sections[0].events), (std::vector<std::string>{"soon", "edge"}));
    EXPECT_EQ(sections[1].section, SportsProgramSection::later);
    // The World Cup match leads the later section although the event named "beyond" starts 199
    // seconds before it.
    EXPECT_EQ(ids(sections[1].events).front(), "wc");

    // A section without events is left out instead of being returned empty; index 4 is the event
    // one minute ahead.
    const auto soonOnly = SportsProgramSections::fromEvents({events[4]}, now);
    ASSERT_EQ(soonOnly.size(), 1u);
    EXPECT_EQ(soonOnly[0].section, SportsProgramSection::soon);
    EXPECT_TRUE(SportsProgramSections::fromEvents({}, now).empty());
  }
}

TEST(SportsProgram, SectionsOfHourGroupsKeepTheGroupedOrder) {
  ScopedTimeZone pinned("Europe/Bucharest");
  const ManualClock outside(localMs(2026, 10, 1, 12));
  const std::int64_t t = outside.nowMs();
  // The first two start together at 13:00, so only the league name can put "a" before "b". The
  // third is at 14:00, and the last, 20,000,000 ms ahead, is more than five and a half hours away
  // and so past the soon window.
  const std::vector<SportsEvent> events = {
      event("b", "Beta", t + 3'600'000),
      event("a", "Alpha", t + 3'600'000),
      event("c", "Alpha", t + 7'200'000),
      event("late", "Alpha", t + 20'000'000),
  };
  const auto sections =
      SportsProgramSections::fromHourGroups(SportsProgramGrouper::group(events, outside), outside);
  ASSERT_EQ(sections.size(), 2u);
  // The hour counts before the league: "c" belongs to Alpha like "a", but comes after Beta's
  // earlier match.
  EXPECT_EQ(ids(sections[0].events), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ids(sections[1].events), (std::vector<std::string>{"late"}));
}
