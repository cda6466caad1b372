/*
 * Checks the dates between which the World Cup is put ahead of the other competitions, and the
 * rules that recognise its leagues and events. Each dated case sets a ManualClock to a local time
 * and hands it to the functions under test, so the result doesn't depend on the day the tests run.
 * The zone guard has to stand before any localMs call, because the conversion uses the zone in
 * force at that moment. Lists are reduced to their ids and compared whole, which checks order as
 * well as content.
 */
#include "sports/sports_world_cup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sports/sports_featured_competitions.h"
#include "sports_test_support.h"

using namespace tarvio::sports;
using tarvio::sports::test::localMs;
using tarvio::sports::test::ScopedTimeZone;
using tarvio::support::ManualClock;

namespace {

std::vector<std::string> ids(const std::vector<SportsLeague>& leagues) {
  std::vector<std::string> out;
  for (const auto& l : leagues) out.push_back(l.id);
  return out;
}

std::vector<std::string> eventIds(const std::vector<SportsEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.id);
  return out;
}

// Only the league name is needed: a null leagueId leaves that field at its default, and no
// kick-off leaves the event untimed. That lets a test separate recognition by name from
// recognition by id.
SportsEvent match(const char* id, const char* league, std::optional<std::int64_t> kickOffMs = {},
                  const char* leagueId = nullptr, const char* sport = "Soccer") {
  SportsEvent event{.id = id, .sport = sport, .league = league};
  if (leagueId) event.leagueId = leagueId;
  event.timestamp = kickOffMs;
  return event;
}

// The order counts, since the display list is compared with this one element by element.
const std::vector<std::string> kFeatured = {"4328", "4480", "4335", "4332",
                                            "4331", "4370", "4443", "4460"};

}  // namespace

TEST(SportsWorldCupWindow, BothEndsAreInsideInLocalTime) {
  for (const char* zone : tarvio::sports::test::kZones) {
    SCOPED_TRACE(zone);
    // Built anew for each zone and declared before the cases, whose times would otherwise be
    // worked out in the machine's own zone.
    ScopedTimeZone pinned(zone);
    struct Case {
      std::int64_t at;
      bool open;
    };
    // The window runs from the first moment of 1 March to the last millisecond of 31 July. Adding
    // 999 to 23:59:59 is still inside, and one millisecond more is 1 August, outside. In Bucharest
    // 1 March begins at 22:00 UTC on 28 February, so a window reckoned in UTC would fail that
    // case.
    const Case cases[] = {
        {localMs(2026, 2, 28, 23, 59, 59), false}, {localMs(2026, 3, 1, 0, 0, 0), true},
        {localMs(2026, 7, 31, 23, 59, 59), true},  {localMs(2026, 7, 31, 23, 59, 59) + 999, true},
        {localMs(2026, 8, 1, 0, 0, 0), false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.at);
      const ManualClock clock(c.at);
      EXPECT_EQ(SportsWorldCup::isHighlightPeriod(clock), c.open);
      // Inside the window the list gains exactly one entry over the eight featured ones.
      EXPECT_EQ(SportsFeaturedCompetitions::displayCompetitions(clock).size(), c.open ? 9u : 8u);
    }
  }
}

TEST(SportsWorldCupWindow, DisplayAndStandingsListsPutTheWorldCupFirstInside) {
  ScopedTimeZone pinned("Europe/Bucharest");
  const ManualClock inside(localMs(2026, 6, 11, 20));
  const ManualClock outside(localMs(2026, 9, 1, 20));
  std::vector<std::string> withWorldCup = {"4429"};
  withWorldCup.insert(withWorldCup.end(), kFeatured.begin(), kFeatured.end());
  EXPECT_EQ(ids(SportsFeaturedCompetitions::displayCompetitions(inside)), withWorldCup);
  EXPECT_EQ(ids(SportsFeaturedCompetitions::displayCompetitions(outside)), kFeatured);
  EXPECT_EQ(SportsFeaturedCompetitions::displayCompetitions(inside).front().name,
            "FIFA World Cup 2026");

  // The standings have an order of their own: 4480 comes last here but second among the featured
  // ids.
  EXPECT_EQ(ids(SportsWorldCup::standingsLeagues(outside)),
            (std::vector<std::string>{"4328", "4335", "4332", "4331", "4480"}));
  EXPECT_EQ(ids(SportsWorldCup::standingsLeagues(inside)),
            (std::vector<std::string>{"4429", "4328", "4335", "4332", "4331", "4480"}));
  EXPECT_EQ(SportsFeaturedCompetitions::standings().back().name, "Champions League");
}

TEST(SportsWorldCupWindow, CompetitionsFirst) {
  ScopedTimeZone pinned("UTC");
  const ManualClock inside(localMs(2026, 6, 11, 20));
  const ManualClock outside(localMs(2025, 6, 11, 20));
  // Neither entry is 4429, so inside the window one is added in front, and outside the list comes
  // back as given.
  const std::vector<SportsLeague> none = {{.id = "4328"}, {.id = "4331"}};
  EXPECT_EQ(ids(SportsWorldCup::competitionsFirst(none, inside)),
            (std::vector<std::string>{"4429", "4328", "4331"}));
  EXPECT_EQ(ids(SportsWorldCup::competitionsFirst(none, outside)),
            (std::vector<std::string>{"4328", "4331"}));

  // With 4429 already present nothing is added: four leagues go in and four come out. Both matches
  // move to the front and keep their order between themselves, as do the rest.
  const std::vector<SportsLeague> two = {{.id = "4328"},
                                         {.id = "4429", .name = "first"},
                                         {.id = "4331"},
                                         {.id = "4429", .name = "second"}};
  const auto first = SportsWorldCup::competitionsFirst(two, inside);
  EXPECT_EQ(ids(first), (std::vector<std::string>{"4429", "4429", "4328", "4331"}));
  EXPECT_EQ(first[0].name, "first");
  EXPECT_EQ(first[1].name, "second");
}

TEST(SportsWorldCupWindow, WhatCountsAsTheWorldCup) {
  // The id is enough whatever the name says; with another id or none, the name decides. "World
  // Cup" alone is too little, while "FIFA World Cup" and "World Cup 2026" pass.
  EXPECT_TRUE(SportsWorldCup::isWorldCupLeague("4429", "anything"));
  EXPECT_TRUE(SportsWorldCup::isWorldCupLeague("1", "FIFA World Cup"));
  EXPECT_TRUE(SportsWorldCup::isWorldCupLeague(std::nullopt, "World Cup 2026"));
  EXPECT_FALSE(SportsWorldCup::isWorldCupLeague("1", "World Cup"));
  EXPECT_FALSE(SportsWorldCup::isWorldCupLeague("1"));

  EXPECT_TRUE(SportsWorldCup::isWorldCupEvent(
      match("1", "FIFA Club World Cup", {}, nullptr, "Basketball")));
  // For this league name the sport decides: Soccer and American Football count, Basketball
  // doesn't. The club tournament above counts even as Basketball.
  EXPECT_TRUE(SportsWorldCup::isWorldCupEvent(match("2", "FIFA World Series")));
  EXPECT_TRUE(SportsWorldCup::isWorldCupEvent(
      match("3", "FIFA World Series", {}, nullptr, "American Football")));
  EXPECT_FALSE(
      SportsWorldCup::isWorldCupEvent(match("4", "FIFA World Series", {}, nullptr, "Basketball")));
  EXPECT_TRUE(SportsWorldCup::isWorldCupEvent(match("5", "Friendly", {}, "4429")));
  // The lower key sorts first, so 0 is for World Cup events and 1 for the others.
  EXPECT_EQ(SportsWorldCup::sortKey(match("5", "Friendly", {}, "4429")), 0);
  EXPECT_EQ(SportsWorldCup::sortKey(match("6", "Premier League")), 1);
}

TEST(SportsWorldCupWindow, SortEventsFirst) {
  ScopedTimeZone pinned("Europe/Bucharest");
  const ManualClock inside(localMs(2026, 6, 11, 12));
  const std::int64_t at = inside.nowMs();
  // Given out of order on purpose: "premier" kicks off before both timed World Cup matches and
  // still has to end last, so belonging to the World Cup outweighs time.
  const std::vector<SportsEvent> events = {
      match("premier", "Premier League", at),
      match("wc-late", "FIFA World Cup", at + 7'200'000, "4429"),
      match("wc-untimed-b", "World Cup 2026 B"),
      match("wc-early", "FIFA World Cup", at + 3'600'000, "4429"),
      match("wc-untimed-a", "World Cup 2026 A"),
  };
  const auto sorted = SportsWorldCup::sortEventsFirst(events, inside);
  EXPECT_EQ(sorted.back().id, "premier");
  // World Cup matches first; two timed ones by time, two untimed ones by league.
  const auto order = eventIds(sorted);
  // Compares positions in pairs, because the test doesn't fix how timed matches stand relative to
  // untimed ones.
  auto before = [&](const char* a, const char* b) {
    return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
  };
  EXPECT_TRUE(before("wc-early", "wc-late"));
  EXPECT_TRUE(before("wc-untimed-a", "wc-untimed-b"));
  EXPECT_TRUE(before("wc-untimed-b", "premier"));

  const ManualClock outside(localMs(2026, 9, 1, 12));
  // Outside the window the given order is kept, with "premier" still first.
  EXPECT_EQ(eventIds(SportsWorldCup::sortEventsFirst(events, outside)), eventIds(events));
  EXPECT_TRUE(SportsWorldCup::sortEventsFirst({}, inside).empty());
}
