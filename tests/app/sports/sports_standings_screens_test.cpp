/*
 * Checks the logic behind the hub's competitions and standings tabs by calling the view models
 * directly, with no window or QML scene. The plain tests feed small literal lists to the grouping,
 * tile and column functions. The fixture tests call start() to seed the cache, build the container
 * and activate the hub session, then create a view model on that container and wait for its load.
 * Key presses go in as an index and a key code, and come back as the next index or as a constant
 * such as kPass or kToTabBar. The selected league and the open tab live in providers of the
 * container, so a choice made in one view model is what the next one starts from.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoroTask>

#include "frame/settings/app_preferences_provider.h"
#include "sports/sports_competitions_view_model.h"
#include "sports/sports_featured_competitions.h"
#include "sports/sports_hub_premium_theme.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_standings_view_model.h"
#include "sports/sports_world_cup.h"
#include "sports/sports_world_cup_standings.h"
#include "sports_hub_container.h"
#include "support/log_capture.h"

using namespace tarvio::sports;
using tarvio::frame::SportsHubTab;
using tarvio::frame::test::FrameFixture;
using tarvio::sports::test::SportsHubContainer;

namespace {

using Rows = std::vector<SportsStandingRow>;
using Leagues = std::vector<SportsLeague>;

// The rows are taken by value, so the coroutine frame owns its copy. A reference parameter could
// dangle if the task were resumed after the caller's list had gone.
QCoro::Task<Rows> giveRows(Rows rows) { co_return rows; }
// The co_return after the throw is never reached, but it is what makes this function a coroutine.
// The exception is therefore stored in the task and surfaces where the task is awaited, as with a
// failed load, and is not thrown at the call itself.
QCoro::Task<Rows> failRows() {
  throw std::runtime_error("broken payload");
  co_return Rows{};
}
QCoro::Task<Leagues> giveLeagues(Leagues leagues) { co_return leagues; }
// A coroutine for the same reason as failRows(): the error has to travel inside the task.
QCoro::Task<Leagues> failLeagues() {
  throw std::runtime_error("broken payload");
  co_return Leagues{};
}

// Sets rank, team and group and leaves the other fields at their defaults. A missing group
// (nullopt) and a blank one are different inputs here, and the tests use both.
SportsStandingRow teamRow(std::int64_t rank, std::string team,
                          std::optional<std::string> group = std::nullopt) {
  return {.rank = rank, .team = std::move(team), .group = std::move(group)};
}

// Keeps the order of the rows, so comparing the result with a list checks the order of the tiles
// as well as their presence.
std::vector<std::string> idsOf(const std::vector<SportsCompetitionTileRow>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.leagueId.toStdString());
  return ids;
}

// The competitions and standings tabs in the program's container on the seeded sports cache
// (or on the lists a test gives), the clock inside the World Cup window unless moved first.
class SportsStandingsScreensTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  // Seeds before the container is built, so the first provider read already finds the cache
  // filled. The session is activated last because it needs the container that make() creates.
  void start(std::vector<tarvio::support::state::ProviderOverride> overrides = {}) {
    seeder().seedHub(clock.nowMs());
    make(std::move(overrides));
    activateSportsHubSession(*c);
  }
  void onTab(SportsHubTab tab) { c->notifier(sportsHubTabProvider).set(tab); }
  // Waits for the end of loading, whether the list arrived or failed: the failed-list test relies
  // on this too. The result must be asserted, or a timeout would go unnoticed.
  static bool settled(const SportsCompetitionsViewModel& m) {
    return FrameFixture::waitFor([&] { return !m.loading(); });
  }
  // Returns as soon as the state matches, even if it matched before the call. To tell one table
  // from another, also wait for something that differs between them, such as the row count.
  static bool shows(const SportsStandingsViewModel& m, SportsStandingsViewModel::Shown shown) {
    return FrameFixture::waitFor([&] { return m.shown() == shown; });
  }
  // Call it before start(), which reads the clock to stamp the seeded entries.
  void outsideTheWindow() { clock.set(tarvio::sports::test::localMs(2026, 9, 14, 18)); }
};

}  // namespace

// " Group B " is trimmed and joins "Group B", while the blank group and the missing one both land
// under "General". Six rows and three headers make nine lines. Headers carry the row index -1 and
// the rows count on from 0 across the groups, so B1 is row 2 although it is first in its group.
TEST(SportsWorldCupStandingsTest, GroupsByTrimmedNameInCodeOrderWithRowsByRankNumberedAcross) {
  const Rows rows = {teamRow(2, "B2", "Group B"),   teamRow(1, "G1", "  "),
                     teamRow(1, "B1", " Group B "), teamRow(2, "A2", "Group A"),
                     teamRow(1, "A1", "Group A"),   teamRow(3, "G0")};
  struct Want {
    bool header;
    std::string label;
    std::string team;
    int rowIndex;
  } want[] = {
      {true, "Group A", "", -1}, {false, "", "A1", 0}, {false, "", "A2", 1},
      {true, "Group B", "", -1}, {false, "", "B1", 2}, {false, "", "B2", 3},
      {true, "General", "", -1}, {false, "", "G1", 4}, {false, "", "G0", 5},
  };
  const auto flat = SportsWorldCupStandings::flatten(rows);
  // Must stop the test on a mismatch, because the loop below indexes want with positions of flat.
  ASSERT_EQ(flat.size(), std::size(want));
  for (std::size_t i = 0; i < flat.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(flat[i].isHeader, want[i].header);
    EXPECT_EQ(flat[i].groupLabel, want[i].label);
    if (!want[i].header) {
      EXPECT_EQ(flat[i].row.team, want[i].team);
    }
    EXPECT_EQ(flat[i].rowIndex, want[i].rowIndex);
  }
  // Lower case sorts after capitals by code units, "Été" after "group"; a group that is named
  // "General" itself joins the rows without one.
  const auto mixed = SportsWorldCupStandings::flatten(
      {teamRow(1, "w", "General"), teamRow(1, "x", "group c"), teamRow(1, "y", "Été"),
       teamRow(1, "z", "Group D"), teamRow(2, "v")});
  // Four headers and five rows. "General" would sort before "Group D" by its letters, yet its
  // header comes at index 6, after the named groups; w and v follow it at 7 and 8 by rank.
  ASSERT_EQ(mixed.size(), 9u);
  EXPECT_EQ(mixed[0].groupLabel, "Group D");
  EXPECT_EQ(mixed[2].groupLabel, "group c");
  EXPECT_EQ(mixed[4].groupLabel, "Été");
  EXPECT_EQ(mixed[6].groupLabel, "General");
  EXPECT_EQ(mixed[8].row.team, "v");
  EXPECT_FALSE(SportsWorldCupStandings::hasGroups({teamRow(1, "x", " "), teamRow(2, "y")}));
}

TEST(SportsCompetitionTileTest, AWorldCupByNameAloneIsGoldAndTheStopsFollowTheColours) {
  const SportsLeague byName{.id = "7777",
                            .name = "FIFA World Cup qualifiers",
                            .sport = "Soccer",
                            .badge = " http://127.0.0.1/pictures/pattern/1.png "};
  // The id 7777 is not the World Cup's 4429, so the name decides here. The spaces around the badge
  // address are there to show that it is trimmed.
  const auto cup = SportsCompetitionTileRow::of(byName);
  EXPECT_TRUE(cup.worldCup);
  QList<QColor> gold = SportsHubPremiumTheme::worldCupGradient();
  gold.push_back(QColor::fromRgb(0x05, 0x08, 0x0C, 0xEE));
  EXPECT_EQ(cup.gradientColors, gold);
  EXPECT_EQ(cup.gradientStops, (QList<double>{0, 0.32, 0.58, 1}));
  // No poster or banner: the badge blurred behind it.
  EXPECT_EQ(cup.picture, "");
  EXPECT_EQ(cup.blurredBadge, "http://127.0.0.1/pictures/pattern/1.png");

  // Has both a badge and a banner: the trimmed banner becomes the picture and the blurred badge
  // stays empty, since it stands in only where there is no picture.
  const auto premier = SportsCompetitionTileRow::of(
      {.id = "4328", .name = "Premier League", .badge = "b", .banner = "  banner  "});
  EXPECT_FALSE(premier.worldCup);
  // QColor::name() gives the colour as #rrggbb without its alpha, so this compares the hue alone.
  EXPECT_EQ(premier.gradientColors.front().name(), "#2a0a4e");
  EXPECT_EQ(premier.picture, "banner");
  EXPECT_EQ(premier.blurredBadge, "");
  const auto formula = SportsCompetitionTileRow::of({.id = "4370", .name = "Formula 1"});
  EXPECT_EQ(formula.gradientColors.size(), 3);
  EXPECT_EQ(formula.gradientStops, (QList<double>{0, 0.48, 1}));
  EXPECT_EQ(formula.gradientColors.back().alpha(), 0xEE);
  EXPECT_EQ(formula.blurredBadge, "");
}

TEST(SportsCompetitionGridTest, TwoColumnsBelowNineHundredPixelsThreeFrom) {
  EXPECT_EQ(SportsCompetitionsViewModel::gridColumns(899), 2);
  // A fractional width just under the limit: rounding it to 900 would wrongly give three columns.
  EXPECT_EQ(SportsCompetitionsViewModel::gridColumns(899.5), 2);
  EXPECT_EQ(SportsCompetitionsViewModel::gridColumns(900), 3);
  EXPECT_EQ(SportsCompetitionsViewModel::gridColumns(1920), 3);
}

TEST_F(SportsStandingsScreensTest, ChoosingACompetitionOpensTheTablesOfLeaguesThatHaveOne) {
  start();
  onTab(SportsHubTab::competitions);
  SportsCompetitionsViewModel page(*c);
  ASSERT_TRUE(settled(page));
  // The seeded list holds the World Cup: it is the hero, the grid goes without it.
  // The built-in competitions with the cache's pictures; the World Cup is the hero.
  ASSERT_TRUE(page.heroShown());
  EXPECT_EQ(page.hero().leagueId, "4429");
  EXPECT_EQ(page.hero().badge, "http://127.0.0.1/pictures/pattern/6.png");
  EXPECT_EQ(
      idsOf(page.tileRows().rows()),
      (std::vector<std::string>{"4328", "4480", "4335", "4332", "4331", "4370", "4443", "4460"}));
  EXPECT_EQ(page.tileRows().rows()[0].picture, "http://127.0.0.1/pictures/poster/1.png");

  struct Case {
    SportsLeague league;
    bool opens;
  } cases[] = {
      {{.id = "4370", .name = "Formula 1"}, false},
      {{.id = "4443", .name = "UFC"}, false},
      {{.id = "4460", .name = "ATP"}, false},
      {{.id = "9999", .name = "Liga Test"}, false},
      {{.id = "4480", .name = "UEFA Champions League"}, true},
      {{.id = "4328", .name = "English Premier League"}, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.league.name);
    // Both values are reset for each case. Otherwise a league that opens nothing would be judged
    // against the tab and the league that an earlier case left behind.
    c->notifier(sportsSelectedStandingsLeagueProvider).set("none");
    onTab(SportsHubTab::competitions);
    page.onLeagueTap(k.league);
    EXPECT_EQ(c->read(sportsHubTabProvider),
              k.opens ? SportsHubTab::standings : SportsHubTab::competitions);
    EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), k.opens ? k.league.id : "none");
  }
  // OK on a tile and Enter on it choose it as well.
  onTab(SportsHubTab::competitions);
  // Tile 4 of the list above is 4331, counting from 0 without the hero.
  EXPECT_EQ(page.key(4, Qt::Key_Return, 0), SportsCompetitionsViewModel::kChosen);
  EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), "4331");
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::standings);
}

TEST_F(SportsStandingsScreensTest, TheGridKeysNeverReachTheHero) {
  start();
  onTab(SportsHubTab::competitions);
  SportsCompetitionsViewModel page(*c);
  ASSERT_TRUE(settled(page));
  page.setWindowWidth(1280);  // three columns over eight tiles
  // With three columns the tiles lie as 0 to 2, 3 to 5 and 6 to 7. Up subtracts three, and from
  // the top row it goes to the tab bar even though a hero is shown. Down from 5 would be 8, which
  // does not exist, so the key is passed on.
  struct Case {
    int index;
    int key;
    int expected;
  } cases[] = {
      {0, Qt::Key_Up, SportsCompetitionsViewModel::kToTabBar},
      {2, Qt::Key_Up, SportsCompetitionsViewModel::kToTabBar},
      {3, Qt::Key_Up, 0},
      {0, Qt::Key_Right, 1},
      {0, Qt::Key_Down, 3},
      {2, Qt::Key_Down, 5},
      {5, Qt::Key_Down, SportsCompetitionsViewModel::kPass},
      {0, Qt::Key_Left, SportsCompetitionsViewModel::kPass},
      {7, Qt::Key_Right, SportsCompetitionsViewModel::kPass},
      {1, Qt::Key_MediaPlay, SportsCompetitionsViewModel::kPass},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.index) + " " + std::to_string(k.key));
    EXPECT_EQ(page.key(k.index, k.key, 0), k.expected);
  }
  // Under 900 pixels the grid has two columns, so tile 2 now starts the second row: Up leads to
  // tile 0, where with three columns it led to the tab bar.
  page.setWindowWidth(899);
  EXPECT_EQ(page.key(2, Qt::Key_Up, 0), 0);
  EXPECT_EQ(page.key(0, Qt::Key_Down, 0), 2);
}

TEST_F(SportsStandingsScreensTest, InsideTheWindowAListWithoutTheWorldCupStillShowsItsHero) {
  const Leagues list = {{.id = "4328", .name = "Premier League"}, {.id = "4370", .name = "F1"}};
  start(
      {sportsFeaturedCompetitionsProvider.overrideWith([&](auto&) { return giveLeagues(list); })});
  onTab(SportsHubTab::competitions);
  SportsCompetitionsViewModel page(*c);
  ASSERT_TRUE(settled(page));
  ASSERT_TRUE(page.heroShown());
  EXPECT_EQ(page.hero().leagueId, "4429");
  // The given list has no World Cup entry, so the hero's name has to come from the built-in
  // league.
  EXPECT_EQ(page.hero().name, QString::fromStdString(SportsWorldCup::league().name));
  EXPECT_TRUE(page.hero().worldCup);
  EXPECT_EQ(idsOf(page.tileRows().rows()), (std::vector<std::string>{"4328", "4370"}));

  // The hero opens the World Cup's tables of 2026: the seeded groups.
  page.chooseHero();
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::standings);
  EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), "4429");
  SportsStandingsViewModel standings(*c);
  ASSERT_TRUE(shows(standings, SportsStandingsViewModel::Shown::Groups));
  EXPECT_EQ(standings.rowCount(), 10);
  const auto& lines = standings.lineRows().rows();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_TRUE(lines[0].header);
  EXPECT_EQ(lines[0].groupLabel, "Group A");
  EXPECT_EQ(lines[5].groupLabel, "Group B");
  EXPECT_EQ(lines[10].groupLabel, "General");
  EXPECT_EQ(standings.lineOfRow(4), 6);
  EXPECT_EQ(standings.selectedChip(), 0);
}

TEST_F(SportsStandingsScreensTest, AFailedOrEmptyListShowsTheBuiltInCompetitionsOutsideTheWindow) {
  outsideTheWindow();
  bool broken = true;
  // The override reads broken by reference when it runs, so one container serves both passes: the
  // loop flips the flag, invalidates the provider and builds a new view model.
  start({sportsFeaturedCompetitionsProvider.overrideWith(
      [&](auto&) { return broken ? failLeagues() : giveLeagues({}); })});
  onTab(SportsHubTab::competitions);
  std::vector<std::string> featured;
  for (const auto& l : SportsFeaturedCompetitions::featured()) featured.push_back(l.id);
  for (bool failing : {true, false}) {
    SCOPED_TRACE(failing);
    broken = failing;
    c->invalidate(sportsFeaturedCompetitionsProvider);
    SportsCompetitionsViewModel page(*c);
    ASSERT_TRUE(settled(page));
    EXPECT_FALSE(page.heroShown());
    EXPECT_EQ(idsOf(page.tileRows().rows()), featured);
  }
}

TEST_F(SportsStandingsScreensTest, ZonesOfTheSeededTablesAndTheirKeys) {
  // Starts capturing before start(), so that the lines logged by the first load are included.
  tarvio::test::LogCapture log{"SportHub"};
  start();
  onTab(SportsHubTab::standings);
  SportsStandingsViewModel page(*c);
  ASSERT_TRUE(shows(page, SportsStandingsViewModel::Shown::Table));
  const QColor gold("#D4AF37"), blue("#4A90D9"), red("#E74C3C");
  // The last three places are relegated: 16 to 18 of 18 teams, and 18 to 20 of 20.
  struct Case {
    std::string league;
    int rows;
    int firstRelegated;
  } cases[] = {{"4331", 18, 16}, {"4328", 20, 18}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.league);
    int replaced = 0;
    QObject::connect(&page, &SportsStandingsViewModel::rowsReplaced, &page, [&] { ++replaced; });
    page.selectLeague(k.league);
    // A table is already shown when the league changes, so the state alone would match at once.
    // The row count, 18 or 20, tells the new table from the old one.
    ASSERT_TRUE(FrameFixture::waitFor([&] {
      return page.shown() == SportsStandingsViewModel::Shown::Table && page.rowCount() == k.rows;
    }));
    EXPECT_GE(replaced, 1);
    const auto& lines = page.lineRows().rows();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(k.rows));
    for (int rank = 1; rank <= k.rows; ++rank) {
      SCOPED_TRACE(rank);
      const auto& line = lines[static_cast<std::size_t>(rank - 1)];
      const QColor accent = rank == 1                  ? gold
                            : rank <= 4                ? blue
                            : rank >= k.firstRelegated ? red
                                                       : QColor(Qt::transparent);
      EXPECT_EQ(line.accent, accent);
      EXPECT_EQ(line.trophy, rank == 1);
      EXPECT_EQ(line.champion, rank == 1);
      // The rank is drawn in its zone's colour, except for the gold first place and the rows
      // without a zone, which stay white. In the 18-team table rank 3 is blue, rank 10 white and
      // rank 16 red.
      EXPECT_EQ(line.rankColor, rank == 1 || accent.alpha() == 0 ? QColor(Qt::white) : accent);
    }
    EXPECT_EQ(page.rowKey(0, Qt::Key_Up, 0), SportsStandingsViewModel::kAbove);
    EXPECT_EQ(page.rowKey(3, Qt::Key_Up, 0), 2);
    EXPECT_EQ(page.rowKey(0, Qt::Key_Down, 0), 1);
    EXPECT_EQ(page.rowKey(k.rows - 1, Qt::Key_Down, 0), SportsStandingsViewModel::kPass);
    EXPECT_EQ(page.rowKey(2, Qt::Key_Left, 0), SportsStandingsViewModel::kPass);
  }
  // The first table shown is timed once under the tab's word.
  int timed = 0;
  for (const auto& line : log.lines()) {
    if (line.find("SPORT_HUB_LOAD_TIME") != std::string::npos &&
        line.find("tab=standings ") != std::string::npos &&
        line.find("items=20 state=data") != std::string::npos) {
      ++timed;
    }
  }
  EXPECT_GE(timed, 1);
}

TEST_F(SportsStandingsScreensTest, ThePickersKeysChooseTheNeighbourAndFocusFirstFindsTheSelected) {
  start();
  onTab(SportsHubTab::standings);
  SportsStandingsViewModel page(*c);
  // In the window: the World Cup, 4328, 4335, 4332, 4331, 4480.
  ASSERT_EQ(page.chipRows().count(), 6);
  EXPECT_EQ(page.selectedChip(), 1);
  EXPECT_EQ(page.firstChip(), 1);
  // The cases run in order on one page and the selection carries over. The first four move to no
  // chip and leave 4328 selected. The index passed in decides the neighbour, not the selected
  // chip: Right from chip 4 picks chip 5 while chip 2 is selected.
  struct Case {
    int index;
    int key;
    int expected;
    std::string selected;
  } cases[] = {
      {5, Qt::Key_Right, SportsStandingsViewModel::kPass, "4328"},
      {0, Qt::Key_Left, SportsStandingsViewModel::kPass, "4328"},
      {2, Qt::Key_Down, SportsStandingsViewModel::kPass, "4328"},
      {2, Qt::Key_Up, SportsStandingsViewModel::kToTabBar, "4328"},
      {2, Qt::Key_Left, 1, "4328"},
      {1, Qt::Key_Right, 2, "4335"},
      {4, Qt::Key_Right, 5, "4480"},
      {1, Qt::Key_Left, 0, "4429"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.index) + " " + std::to_string(k.key));
    EXPECT_EQ(page.chipKey(k.index, k.key, 0), k.expected);
    EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), k.selected);
  }
  EXPECT_EQ(page.selectedChip(), 0);
  EXPECT_TRUE(page.chipRows().rows()[0].selected);
  // No chip holds the selected league: focus-first goes to the first, none is drawn selected.
  page.selectLeague("12345");
  // The two answers differ on purpose: -1 says that no chip is selected, while the focus still
  // needs a real chip to land on.
  EXPECT_EQ(page.selectedChip(), -1);
  EXPECT_EQ(page.firstChip(), 0);
  for (const auto& chip : page.chipRows().rows()) EXPECT_FALSE(chip.selected);
}

TEST_F(SportsStandingsScreensTest, EveryStateOfTheTableBelowThePicker) {
  Rows rows;
  bool broken = false;
  // Captures rows and broken by reference, so each case sets them before it selects its league.
  start({sportsStandingsProvider.overrideWith(
      [&](auto&) { return broken ? failRows() : giveRows(rows); })});
  onTab(SportsHubTab::standings);
  Rows big;
  for (int i = 1; i <= 500; ++i) big.push_back(teamRow(i, "Team " + std::to_string(i)));
  using S = SportsStandingsViewModel::Shown;
  // A failed World Cup read shows the general empty state, and a World Cup list that arrives empty
  // shows its own note. World Cup rows whose groups are missing or blank appear as a plain table:
  // two lines, with no "General" header.
  struct Case {
    const char* name;
    std::string league;
    Rows rows;
    bool broken;
    S shown;
    int lines;
  } cases[] = {
      {"a broken payload", "4328", {}, true, S::Empty, 0},
      {"a failed World Cup read", "4429", {}, true, S::Empty, 0},
      {"an empty World Cup list", "4429", {}, false, S::WorldCupUnavailable, 0},
      {"an empty league", "4331", {}, false, S::Empty, 0},
      {"World Cup rows without groups",
       "4429",
       {teamRow(1, "a"), teamRow(2, "b", " ")},
       false,
       S::Table,
       2},
      {"500 rows", "4328", big, false, S::Table, 500},
  };
  SportsStandingsViewModel page(*c);
  const auto strings = c->read(tarvio::frame::appStringsProvider);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    rows = k.rows;
    broken = k.broken;
    // Two cases in a row use 4429. Going through "none" makes the selection below a real change of
    // league in each case.
    c->notifier(sportsSelectedStandingsLeagueProvider).set("none");
    page.selectLeague(k.league);
    ASSERT_TRUE(shows(page, k.shown)) << static_cast<int>(page.shown());
    EXPECT_EQ(page.lineRows().count(), k.lines);
    if (k.shown == S::Empty) {
      EXPECT_EQ(page.stateText(), strings.sportsHubEmptyStandings());
    }
    if (k.shown == S::WorldCupUnavailable) {
      EXPECT_EQ(page.stateText(), strings.sportsHubWorldCupStandingsUnavailable());
    }
  }
  // Relies on the 500 rows being the last case, as the page still holds them: row 499 is the last
  // one, and Down from it is passed on.
  EXPECT_EQ(page.rowKey(498, Qt::Key_Down, 0), 499);
  EXPECT_EQ(page.rowKey(499, Qt::Key_Down, 0), SportsStandingsViewModel::kPass);
  // teamRow() sets neither games played nor points, and a value that is not known is shown as a
  // dash, not as zero.
  EXPECT_EQ(page.lineRows().rows()[499].played, "—");
  EXPECT_EQ(page.lineRows().rows()[499].points, "—");
}
