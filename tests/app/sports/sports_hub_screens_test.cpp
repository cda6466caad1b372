/*
 * Drives the hub's view models, key tables and card rules as the views would, without drawing
 * anything. The plain tests call pure functions; the fixture runs view models in a container whose
 * live, programme and match providers are fed from its own vectors. A test fills the vectors,
 * calls start, activates a session directly or through the shell's first frame, and waits for a
 * view model to leave its loading state. Closing a match center or returning from the player
 * leaves a restore request, which the view model of that tab takes and turns into a focus signal.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoroTask>

#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "sports/sport_hub_channel_picker.h"
#include "sports/sport_hub_iptv_providers.h"
#include "sports/sport_match_center_view_model.h"
#include "sports/sports_card_rules.h"
#include "sports/sports_hub_providers.h"
#include "sports/sports_hub_shell_view_model.h"
#include "sports/sports_hub_tab_bar_keys.h"
#include "sports/sports_live_grid_view_model.h"
#include "sports/sports_program_list_view_model.h"
#include "sports_hub_container.h"
#include "support/log_capture.h"
#include "support/router/router.h"
#include "ui/keys/player_back_guard.h"

using namespace tarvio::sports;
using tarvio::data::LiveStream;
using tarvio::frame::SportHubReturnContext;
using tarvio::frame::SportsHubTab;
using tarvio::sports::test::SportsHubContainer;
using tarvio::ui::TvKey;

namespace {

using Events = std::vector<SportsEvent>;
using Matches = SportHubIptvMatcher::Matches;

QCoro::Task<Events> giveEvents(Events events) { co_return events; }
// The co_return after the throw is not reached, but it makes this function a coroutine. The
// exception is therefore kept in the task and appears when the task is awaited, as a failed load
// would; without it the call itself would throw.
QCoro::Task<Events> failEvents() {
  throw std::runtime_error("broken payload");
  co_return Events{};
}
QCoro::Task<Matches> giveMatches(Matches matches) { co_return matches; }

// The restore requests a grid or list asked its view for: (item, offset) each.
template <class ViewModel>
struct Restores {
  // The lambda writes into this object through its address, so a Restores must stay where it is
  // and live for as long as the model can signal.
  explicit Restores(ViewModel& model) {
    QObject::connect(&model, &ViewModel::restoreRequested, &model,
                     [this](int index, double offset) { seen.emplace_back(index, offset); });
  }
  std::vector<std::pair<int, double>> seen;
};

// Name and stream id both follow from the number, so channel(3, 70) gets the stream id 5003. The
// tests vary only confidence and confirmation, the two values that decide the badge.
SportHubChannelMatch channel(int id, int confidence, bool confirmed = false) {
  return {.stream = LiveStream{.name = "Digi Sport " + std::to_string(id), .streamId = 5000 + id},
          .displayName = "Digi Sport " + std::to_string(id),
          .confidence = confidence,
          .epgConfirmed = confirmed};
}

// A running match with a full score and a minute, from which the match center test expects "1 - 0"
// and 67'. It has no kick-off time.
SportsEvent live(std::string id) {
  return {.id = std::move(id),
          .league = "Liga 1",
          .homeTeam = "FCSB",
          .awayTeam = "Rapid",
          .homeScore = "1",
          .awayScore = "0",
          .status = "2H",
          .progress = "67"};
}

// The hub's screens in the program's container on the routes, with the tabs' data and the
// matches given by the test (a broken payload when asked), the router standing on "/sport".
class SportsHubScreensTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  // Must run before a test uses c. The overrides capture the fixture and read its vectors on each
  // run, so data changed later takes effect once the provider is invalidated.
  void start() {
    router = std::make_shared<tarvio::support::router::Router>(tarvio::frame::AppRoutes::table(),
                                                               "/sport");
    std::vector<tarvio::support::state::ProviderOverride> overrides{
        tarvio::frame::appRouterProvider.overrideWithValue(router),
        sportsLiveNowProvider.overrideWith(
            [this](auto&) { return brokenLive ? failEvents() : giveEvents(liveEvents); }),
        sportsProgramTodayProvider.overrideWith([this](auto&) { return giveEvents(todayEvents); }),
        sportHubLiveIptvMatchesProvider.overrideWith(
            [this](auto&) { return giveMatches(matches); }),
    };
    make(std::move(overrides));
  }
  // Error and Empty count as settled too, so a test still has to check which state was reached.
  // The ASSERT leaves only this helper, not the test that called it.
  template <class ViewModel>
  void settleOn(ViewModel& model) {
    ASSERT_TRUE(tarvio::frame::test::FrameFixture::waitFor(
        [&] { return model.shown() != ViewModel::Shown::Loading; }));
  }
  SportsEvent timed(std::string id, int minutesFromNow) {
    SportsEvent e{.id = std::move(id), .league = "Liga 1", .homeTeam = "A" + id, .awayTeam = "B"};
    // Counted from the container's pinned time and not from the real clock: 30 is half an hour
    // ahead and -60 an hour ago. The cast comes first so that the product is computed in 64 bits.
    e.timestamp = atMs + std::int64_t(minutesFromNow) * 60 * kSec;
    return e;
  }

  std::shared_ptr<tarvio::support::router::Router> router;
  Events liveEvents;
  Events todayEvents;
  Matches matches;
  bool brokenLive = false;
};

}  // namespace

TEST(SportsHubTabBarKeysTest, EveryKeyOfATabButton) {
  using A = SportsHubTabBarAction;
  // An empty expected action means that the key is not taken. Left and Right choose the tab they
  // move to, so focus and selection stay together. The exception is Right on the last tab, 3,
  // which moves to the refresh button and chooses nothing.
  struct Case {
    int index;
    TvKey key;
    A expected;
  } cases[] = {
      {1, TvKey::arrowLeft, {.handled = true, .choose = SportsHubTab::liveNow, .focus = 0}},
      {0, TvKey::arrowLeft, {}},
      {0, TvKey::arrowRight, {.handled = true, .choose = SportsHubTab::programToday, .focus = 1}},
      {2, TvKey::arrowRight, {.handled = true, .choose = SportsHubTab::standings, .focus = 3}},
      {3, TvKey::arrowRight, {.handled = true, .focus = A::kRefreshButton}},
      {2, TvKey::arrowDown, {.handled = true, .moveDown = true}},
      {1, TvKey::arrowUp, {.handled = true, .focus = A::kRefreshButton}},
      {2, TvKey::enter, {.handled = true, .choose = SportsHubTab::competitions}},
      {2, TvKey::select, {.handled = true, .choose = SportsHubTab::competitions}},
      {1, TvKey::mediaPlay, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + tarvio::ui::tvKeyName(c.key).toStdString());
    EXPECT_EQ(SportsHubTabBarKeys::onTab(c.index, c.key), c.expected);
  }
}

TEST(SportsHubTabBarKeysTest, EveryKeyOfTheRefreshButton) {
  using A = SportsHubTabBarAction;
  // With no tab selected (-1), Down falls back to tab 0. Left goes to the last tab whatever is
  // selected, here from 0 to 3. Up is taken without any effect, while Right is left unhandled.
  struct Case {
    int selected;
    TvKey key;
    A expected;
  } cases[] = {
      {2, TvKey::arrowDown, {.handled = true, .focus = 2}},
      {-1, TvKey::arrowDown, {.handled = true, .focus = 0}},
      {0, TvKey::arrowLeft, {.handled = true, .choose = SportsHubTab::standings, .focus = 3}},
      {1, TvKey::arrowUp, {.handled = true}},
      {1, TvKey::arrowRight, {}},
      {1, TvKey::mediaPlay, {}},
      {1, TvKey::enter, {.handled = true, .refresh = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " " + tarvio::ui::tvKeyName(c.key).toStdString());
    EXPECT_EQ(SportsHubTabBarKeys::onRefresh(c.selected, c.key), c.expected);
  }
}

TEST(SportsCardRulesTest, StatusTextsInRomanianAndEnglish) {
  struct Case {
    std::optional<std::string> status;
    const char* romanian;
    const char* english;
  } cases[] = {
      {"2H", "🟢 LIVE", "🟢 LIVE"},
      {"HT", "🟡 PAUZĂ", "🟡 HT"},
      {"FT", "⚪ FINAL", "⚪ FT"},
      {"PST", "🔴 AMÂNAT", "🔴 POSTP"},
  };
  for (const auto& c : cases) {
    const SportsEvent event{.id = "1", .status = c.status};
    // The second argument picks the language, true for Romanian. Running and finished marks differ
    // little between the two, so the half-time and postponed cases are the ones that would best
    // reveal swapped texts.
    EXPECT_EQ(SportsCardRules::statusBadge(event, true).text, QString::fromUtf8(c.romanian));
    EXPECT_EQ(SportsCardRules::statusBadge(event, false).text, QString::fromUtf8(c.english));
  }
  EXPECT_TRUE(SportsCardRules::statusBadge(SportsEvent{.status = "2H"}, true).glow);
}

TEST(SportsCardRulesTest, ScoresInitialsAndTheTvBadge) {
  // One missing side is enough for the dash; a half-known score is not shown.
  EXPECT_EQ(SportsCardRules::scoreText(SportsEvent{.homeScore = "2"}), QStringLiteral("—"));
  EXPECT_EQ(SportsCardRules::scoreText(SportsEvent{.homeScore = "2", .awayScore = "1"}),
            QStringLiteral("2 - 1"));
  EXPECT_EQ(SportsCardRules::initialOf("   "), QStringLiteral("?"));
  EXPECT_EQ(SportsCardRules::initialOf(""), QStringLiteral("?"));
  // The space is skipped first, and the letter is then raised as a whole character: in UTF-8 it
  // takes two bytes, so taking the first byte would break it.
  EXPECT_EQ(SportsCardRules::initialOf(" ștefan"), QStringLiteral("Ș"));

  // Slate is left for a single, unconfirmed channel of modest confidence. Any one of three things
  // turns the badge blue: a confidence of 75, a second channel even at 70 and 65, or a guide
  // confirmation even at 40.
  const QColor slate = SportsCardRules::tvBadgeColor(SportHubEventMatch{{channel(1, 70)}});
  EXPECT_EQ(slate.name(), "#455a64");
  EXPECT_EQ(SportsCardRules::tvBadgeColor(SportHubEventMatch{{channel(1, 75)}}).name(), "#1565c0");
  EXPECT_EQ(
      SportsCardRules::tvBadgeColor(SportHubEventMatch{{channel(1, 70), channel(2, 65)}}).name(),
      "#1565c0");
  EXPECT_EQ(SportsCardRules::tvBadgeColor(SportHubEventMatch{{channel(1, 40, true)}}).name(),
            "#1565c0");
  // Whether the badge shows is a separate question from its colour: 59 is too low by itself, but a
  // guide confirmation outweighs it.
  EXPECT_FALSE(SportsCardRules::tvBadgeShown(SportHubEventMatch{{channel(1, 59)}}));
  EXPECT_TRUE(SportsCardRules::tvBadgeShown(SportHubEventMatch{{channel(1, 59, true)}}));
}

TEST_F(SportsHubScreensTest, ColumnsAndHeightsFollowTheWidthAndAnyBadge) {
  liveEvents = {live("E1"), live("E2"), live("E3")};
  start();
  activateSportsHubSession(*c);
  SportsLiveGridViewModel grid(*c);
  settleOn(grid);
  ASSERT_EQ(grid.shown(), SportsLiveGridViewModel::Shown::Content);
  struct Case {
    double width;
    int columns;
    int height;
  } plain[] = {{899, 1, 240}, {900, 2, 240}, {719, 1, 212}, {720, 1, 240}};
  // The two limits are independent: the second column starts at 900, while the taller card starts
  // at 720. Each is tested on both sides of its edge.
  for (const auto& k : plain) {
    grid.setWindowWidth(k.width);
    EXPECT_EQ(grid.columns(), k.columns) << k.width;
    EXPECT_EQ(grid.cardHeight(), k.height) << k.width;
  }
  // Only the third event's match shows a badge: every card grows.
  matches = {{"E1", SportHubEventMatch{{channel(1, 40)}}},
             {"E3", SportHubEventMatch{{channel(3, 80)}}}};
  // Changing the vector does nothing until the provider runs again. E1's match at 40 stays below
  // the badge, so only E3's, at 80, can make the cards grow.
  c->invalidate(sportHubLiveIptvMatchesProvider);
  ASSERT_TRUE(tarvio::frame::test::FrameFixture::waitFor(
      [&] { return grid.cardRows().rows().at(2).tvBadge; }));
  EXPECT_FALSE(grid.cardRows().rows().at(0).tvBadge);
  grid.setWindowWidth(719);
  // The badge adds 80 to the narrow card (212 to 292) but 60 to the wide one (240 to 300), so both
  // widths are checked.
  EXPECT_EQ(grid.cardHeight(), 292);
  grid.setWindowWidth(720);
  EXPECT_EQ(grid.cardHeight(), 300);
  // A failing or empty lookup keeps the matches once found.
  matches.clear();
  c->invalidate(sportHubLiveIptvMatchesProvider);
  // Nothing visible should change here, so there is no condition to wait for; the fixed spin gives
  // the empty answer time to arrive.
  tarvio::frame::test::FrameFixture::spin(50);
  EXPECT_TRUE(grid.cardRows().rows().at(2).tvBadge);
}

TEST_F(SportsHubScreensTest, GridKeysLeaveTheTopRowForTheTabBarAndTheFirstColumnForTheShell) {
  liveEvents = {live("E1"), live("E2"), live("E3")};
  start();
  activateSportsHubSession(*c);
  SportsLiveGridViewModel grid(*c);
  settleOn(grid);
  // At 1280 there are two columns: cards 0 and 1 in the first row and 2 alone in the second. Down
  // from 1 is passed on because no card lies below it, and Left from 0 because it is in the first
  // column.
  grid.setWindowWidth(1280);
  struct Case {
    int index;
    int key;
    int target;
  } cases[] = {
      {1, Qt::Key_Up, SportsLiveGridViewModel::kToTabBar},
      {2, Qt::Key_Up, 0},
      {0, Qt::Key_Right, 1},
      {0, Qt::Key_Left, SportsLiveGridViewModel::kPass},
      {0, Qt::Key_Down, 2},
      {1, Qt::Key_Down, SportsLiveGridViewModel::kPass},
      {1, Qt::Key_Left, 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(grid.key(k.index, k.key, 0), k.target) << k.index << " " << k.key;
  }
}

TEST_F(SportsHubScreensTest, OkOnACardPlaysAsksOrOpensTheMatchCenter) {
  liveEvents = {live("one"), live("two"), live("none")};
  matches = {{"one", SportHubEventMatch{{channel(1, 90)}}},
             {"two", SportHubEventMatch{{channel(1, 90), channel(2, 80)}}},
             {"none", SportHubEventMatch{{channel(3, 50)}}}};
  start();
  activateSportsHubSession(*c);
  SportsLiveGridViewModel grid(*c);
  settleOn(grid);
  // What play does depends on the matches, so the test waits until they have reached the grid.
  // Before that, card 1 would look like a match without channels.
  ASSERT_TRUE(tarvio::frame::test::FrameFixture::waitFor(
      [&] { return grid.cardRows().rows().at(1).tvBadge; }));

  // Wide: two channels open the match center; so does a match without its badge.
  for (const int index : {1, 2}) {
    grid.setWindowWidth(720);
    grid.play(index);
    const auto session = c->read(sportHubMatchCenterProvider);
    ASSERT_TRUE(session.has_value()) << index;
    EXPECT_EQ(session->index, index);
    EXPECT_EQ(session->tab, SportsHubTab::liveNow);
    closeSportHubMatchCenter(*c);
  }
  // Narrow: two channels ask; a dismissal launches nothing, a choice plays it.
  grid.setWindowWidth(719);
  grid.play(1);
  EXPECT_TRUE(grid.picker()->isOpen());
  EXPECT_TRUE(grid.picker()->sheet());
  EXPECT_EQ(grid.picker()->rowList().count(), 2);
  grid.picker()->dismiss();
  // Gives the coroutine waiting on the picker time to resume, so that a launch after the dismissal
  // would be seen.
  tarvio::frame::test::FrameFixture::spin(50);
  EXPECT_EQ(router->location(), "/sport");
  EXPECT_FALSE(c->read(sportHubMatchCenterProvider).has_value());
  grid.play(1);
  grid.picker()->choose(1);
  ASSERT_TRUE(
      tarvio::frame::test::FrameFixture::waitFor([&] { return router->location() == "/player"; }));
  // The way back is stored when the player opens, so the hub can find the card again. It is not
  // marked as coming from the match center, since the card itself launched the channel.
  const auto pending = c->read(tarvio::frame::sportHubPendingReturnProvider);
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->eventId, "two");
  EXPECT_FALSE(pending->fromMatchCenter);
  // Puts the route and the pending return back, so the next launch has to set both itself.
  // Otherwise the wait for "/player" would succeed at once.
  router->pop();
  tarvio::frame::clearSportHubPendingReturn(*c);

  // One channel plays at once, at either width.
  grid.setWindowWidth(720);
  grid.play(0);
  ASSERT_TRUE(
      tarvio::frame::test::FrameFixture::waitFor([&] { return router->location() == "/player"; }));
  EXPECT_EQ(c->read(tarvio::frame::sportHubPendingReturnProvider)->eventId, "one");
}

TEST_F(SportsHubScreensTest, ARestoreFocusesTheEventOrItsStoredPlaceAndIsCleared) {
  liveEvents = {live("E1"), live("E2"), live("E3")};
  start();
  activateSportsHubSession(*c);
  SportsLiveGridViewModel grid(*c);
  settleOn(grid);
  Restores restored(grid);
  struct Case {
    std::string eventId;
    // The stored index is only the fallback. E3 is found by id and focused at 2 despite the stored
    // 0, a missing event uses its stored place 1, and 7 lies beyond the three cards, so nothing is
    // focused.
    int index;
    int focused;  // −1: none
  } cases[] = {{"E3", 0, 2}, {"gone", 1, 1}, {"gone", 7, -1}};
  for (const auto& k : cases) {
    restored.seen.clear();
    c->notifier(sportHubRestoreRequestProvider)
        .set(SportHubReturnContext{SportsHubTab::liveNow, k.eventId, k.index, 250, false});
    // The grid takes the request as soon as it is set, even if no card can be focused. The signal
    // to the view follows later through the event loop, hence the spin below.
    EXPECT_FALSE(c->read(sportHubRestoreRequestProvider).has_value());
    tarvio::frame::test::FrameFixture::spin(20);
    if (k.focused < 0) {
      EXPECT_TRUE(restored.seen.empty());
    } else {
      ASSERT_EQ(restored.seen.size(), 1u);
      EXPECT_EQ(restored.seen[0].first, k.focused);
      EXPECT_DOUBLE_EQ(restored.seen[0].second, 250);
    }
  }
  // Another tab's request stays for its list.
  c->notifier(sportHubRestoreRequestProvider)
      .set(SportHubReturnContext{SportsHubTab::programToday, "E1", 0, 0, false});
  // The live grid is the only view model here. Had it cleared this request, the programme list
  // built later would have nothing to restore.
  EXPECT_TRUE(c->read(sportHubRestoreRequestProvider).has_value());
}

TEST_F(SportsHubScreensTest, ABrokenPayloadShowsTheErrorAndAnEmptyCacheTheEmptyState) {
  brokenLive = true;
  start();
  activateSportsHubSession(*c);
  {
    // The inner scope ends this grid before the provider is invalidated, so the second grid is
    // judged by the new load alone.
    SportsLiveGridViewModel grid(*c);
    settleOn(grid);
    EXPECT_EQ(grid.shown(), SportsLiveGridViewModel::Shown::Error);
    EXPECT_EQ(grid.stateText(), c->read(tarvio::frame::appStringsProvider).sportsHubError());
  }
  brokenLive = false;
  c->invalidate(sportsLiveNowProvider);
  SportsLiveGridViewModel grid(*c);
  settleOn(grid);
  EXPECT_EQ(grid.shown(), SportsLiveGridViewModel::Shown::Empty);
  EXPECT_EQ(grid.stateText(), c->read(tarvio::frame::appStringsProvider).sportsHubEmptyLive());
  // todayEvents was never filled, so the programme list reaches its own empty state, with a
  // different text from the live grid's.
  SportsProgramListViewModel list(*c);
  settleOn(list);
  EXPECT_EQ(list.shown(), SportsProgramListViewModel::Shown::Empty);
  EXPECT_EQ(list.stateText(), c->read(tarvio::frame::appStringsProvider).sportsHubEmptyToday());
}

TEST_F(SportsHubScreensTest, TheProgrammeFlattensIntoHeadingsAndEventRows) {
  todayEvents = {timed("s1", 30), timed("s2", 60), timed("l1", 300), timed("l2", 360),
                 timed("l3", 420)};
  start();
  activateSportsHubSession(*c);
  SportsProgramListViewModel list(*c);
  settleOn(list);
  const auto& rows = list.rowList().rows();
  // Five events and two headings make seven rows: heading, s1, s2, heading, l1, l2, l3. The split
  // falls between 60 and 300 minutes from now, and only the later part is dimmed.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_TRUE(rows[0].heading);
  EXPECT_FALSE(rows[0].spaceAbove);
  EXPECT_TRUE(rows[3].heading);
  EXPECT_TRUE(rows[3].spaceAbove);
  // Row numbers and event numbers differ by the headings above: row 4 is event 2. Keys, scrolling
  // and open all take event numbers.
  EXPECT_EQ(rows[4].eventIndex, 2);
  EXPECT_TRUE(rows[4].dimmed);
  EXPECT_FALSE(rows[1].dimmed);
  EXPECT_EQ(list.scrollFor(2, 10000), 616);
  EXPECT_EQ(list.scrollFor(2, 300), 300) << "clamped to the scroll range";
  struct Case {
    int index;
    int key;
    int target;
  } keys[] = {{0, Qt::Key_Up, SportsProgramListViewModel::kToTabBar},
              {2, Qt::Key_Up, 1},
              {1, Qt::Key_Down, 2},
              {4, Qt::Key_Down, SportsProgramListViewModel::kPass},
              {2, Qt::Key_Left, SportsProgramListViewModel::kPass}};
  // Up from event 2 gives 1, stepping over the second heading, which cannot take focus. Down on
  // the last event is passed on.
  for (const auto& k : keys) EXPECT_EQ(list.key(k.index, k.key, 0), k.target) << k.index;
  list.open(3);
  const auto session = c->read(sportHubMatchCenterProvider);
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->event.id, "l2");
  EXPECT_EQ(session->tab, SportsHubTab::programToday);
}

TEST_F(SportsHubScreensTest, OnlyLaterEventsStartWithTheirHeadingAllDimmed) {
  // The match that began an hour ago is grouped with the later ones, not with those starting soon.
  // One heading and two events make three rows, and the first heading needs no space above it.
  todayEvents = {timed("l1", -60), timed("l2", 400)};
  start();
  activateSportsHubSession(*c);
  SportsProgramListViewModel list(*c);
  settleOn(list);
  const auto& rows = list.rowList().rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].headingText, c->read(tarvio::frame::appStringsProvider).sportsHubLater());
  EXPECT_FALSE(rows[0].spaceAbove);
  EXPECT_TRUE(rows[1].dimmed && rows[2].dimmed);
}

TEST_F(SportsHubScreensTest, TheShellLogsItsOpeningAndTabSwitchesButNotAReselection) {
  start();
  tarvio::test::LogCapture log("SportHub");
  SportsHubShellViewModel shell(*c);
  // Showing the first frame is what starts the session; building the shell does not write the
  // opening to the log by itself.
  shell.firstFrameShown();
  EXPECT_TRUE(c->read(sportsHubSessionActiveProvider));
  const auto linesWith = [&](const std::string& part) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.find(part) != std::string::npos;
    return n;
  };
  EXPECT_EQ(linesWith("home"), 1) << "the switch from home";
  const auto written = log.lines().size();
  shell.selectTab(0);
  EXPECT_EQ(log.lines().size(), written) << "reselecting a tab logs nothing";
  int content = 0;
  QObject::connect(&shell, &SportsHubShellViewModel::focusContentRequested, &shell,
                   [&content] { ++content; });
  // The return value is the button to focus next. The same key press also selects that tab and
  // asks once for focus in the content.
  EXPECT_EQ(shell.tabKey(0, Qt::Key_Right, 0), 1);
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::programToday);
  EXPECT_EQ(content, 1);
  EXPECT_EQ(linesWith("programToday"), 1);
  // 4 stands for the refresh button, one past the last tab. Moving there selects nothing, so
  // today's programme stays chosen.
  EXPECT_EQ(shell.tabKey(3, Qt::Key_Right, 0), 4);
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::programToday);
  EXPECT_EQ(shell.refreshKey(Qt::Key_Left, 0), 3);
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::standings);
}

TEST_F(SportsHubScreensTest, BackClosesAnOpenMatchCenterFirst) {
  start();
  // The guard measures the time since the last back press, so a manual clock lets the test step
  // across the limit without waiting.
  tarvio::support::ManualClock steady{0};
  tarvio::ui::PlayerBackGuard::setClockForTesting(&steady);
  SportsHubShellViewModel shell(*c);
  shell.firstFrameShown();
  openSportHubMatchCenter(*c, live("E2"), 1, SportsHubTab::liveNow, 120);
  EXPECT_TRUE(shell.matchCenterOpen());
  EXPECT_TRUE(shell.back());
  EXPECT_FALSE(shell.matchCenterOpen());
  // Closing turns the session into a restore request with the same event, place and offset. It is
  // still there to be read because no grid exists in this test to take it.
  EXPECT_EQ(c->read(sportHubRestoreRequestProvider),
            (SportHubReturnContext{SportsHubTab::liveNow, "E2", 1, 120, false}));
  steady.advance(1199);
  // The back press that closed the match center also holds back the shell's own: still at 1199
  // after it, no longer at 1201.
  EXPECT_TRUE(tarvio::ui::PlayerBackGuard::consumeShellBackSuppression());
  steady.advance(2);
  EXPECT_FALSE(tarvio::ui::PlayerBackGuard::consumeShellBackSuppression());
  // The guard would otherwise keep a pointer to a local clock after the test ends. The checks
  // above use EXPECT, so a failure does not skip this line.
  tarvio::ui::PlayerBackGuard::setClockForTesting(nullptr);
}

TEST_F(SportsHubScreensTest, AReturnRaisedBeforeTheHubWasBuiltRestoresTodaysRow) {
  todayEvents = {timed("E1", 30), timed("E2", 60), timed("E3", 300)};
  start();
  openSportHubMatchCenter(*c, todayEvents[1], 1, SportsHubTab::programToday, 400);
  // The stored index 3 is wrong on purpose, as E2 stands at 1; a restore that trusted the index
  // would focus another row.
  tarvio::frame::markSportHubPendingReturn(
      *c, SportHubReturnContext{SportsHubTab::programToday, "E2", 3, 400, true});
  tarvio::frame::requestSportHubReturnFocus(*c);
  // The flag was raised before the shell existed, so the constructor has to look at its present
  // value; waiting for a change would miss it. It lowers the flag, selects the tab, closes the
  // match center and uses up the pending return.
  SportsHubShellViewModel shell(*c);
  EXPECT_FALSE(c->read(tarvio::frame::sportHubReturnFocusProvider));
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::programToday);
  EXPECT_FALSE(shell.matchCenterOpen());
  EXPECT_FALSE(c->read(tarvio::frame::sportHubPendingReturnProvider).has_value());
  shell.firstFrameShown();
  SportsProgramListViewModel list(*c);
  // Connected only after the list was built, which works because the signal comes later, once the
  // events have loaded.
  Restores restored(list);
  ASSERT_TRUE(
      tarvio::frame::test::FrameFixture::waitFor([&] { return restored.seen.size() == 1; }));
  EXPECT_EQ(restored.seen[0].first, 1) << "E2's row, not the stored place";
  EXPECT_DOUBLE_EQ(restored.seen[0].second, 400);
  EXPECT_FALSE(c->read(sportHubRestoreRequestProvider).has_value());
}

TEST_F(SportsHubScreensTest, AReturnWithoutContextOnlyLowersTheFlag) {
  start();
  SportsHubShellViewModel shell(*c);
  // Here the shell already exists and reacts to the change at once. With no pending return there
  // is no place to go back to, so tab and restore request stay untouched.
  tarvio::frame::requestSportHubReturnFocus(*c);
  EXPECT_FALSE(c->read(tarvio::frame::sportHubReturnFocusProvider));
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::liveNow);
  EXPECT_FALSE(c->read(sportHubRestoreRequestProvider).has_value());
}

TEST_F(SportsHubScreensTest, ThePickerAnswersNoneWhenEmptyOrDismissed) {
  start();
  SportHubChannelPicker picker;
  const tarvio::ui::AppStrings strings;
  // An empty list is answered at once, without opening. Otherwise this wait would hang, as nobody
  // is there to choose or dismiss.
  EXPECT_EQ(tarvio::support::blockingWait(picker.show(1280, {}, live("E1"), strings)),
            std::nullopt);
  EXPECT_FALSE(picker.isOpen());
  // Starts with a value that the picker would not give for two channels, so nullopt at the end
  // must have been assigned by the coroutine.
  std::optional<int> answer = 5;
  bool done = false;
  const std::vector<SportHubChannelMatch> two{channel(1, 90), channel(2, 80)};
  const SportsEvent event = live("E1");
  // The lambda has a name because the suspended coroutine reaches its captures through the lambda
  // object, which must still exist when the dismissal resumes it.
  auto ask = [&]() -> QCoro::Task<void> {
    answer = co_await picker.show(1280, two, event, strings);
    done = true;
  };
  // The task starts running at the call and stops at the first wait, so the picker is already open
  // on the next line. Its end is seen through done, as the task itself is not kept.
  ask();
  EXPECT_TRUE(picker.isOpen());
  // At 1280 the choice is a dialog; the grid test gets the sheet at 719.
  EXPECT_FALSE(picker.sheet());
  EXPECT_TRUE(picker.rowList().rows()[0].recommended);
  EXPECT_FALSE(picker.rowList().rows()[0].guideDetails) << "the dialog shows no guide block";
  EXPECT_EQ(picker.key(0, Qt::Key_Down), 1);
  EXPECT_EQ(picker.key(1, Qt::Key_Down), -1);
  picker.dismiss();
  ASSERT_TRUE(tarvio::frame::test::FrameFixture::waitFor([&] { return done; }));
  EXPECT_EQ(answer, std::nullopt);
}

TEST_F(SportsHubScreensTest, TheMatchCenterListsChannelsOnlyForAMatchThatShowsItsBadge) {
  liveEvents = {live("sure"), live("unsure")};
  matches = {{"sure", SportHubEventMatch{{channel(1, 90), channel(2, 80), channel(3, 70)}}},
             {"unsure", SportHubEventMatch{{channel(4, 59)}}}};
  start();
  activateSportsHubSession(*c);
  // The subscription keeps the matches provider running again after each invalidation, and the
  // settle below makes sure the matches are there before the center is opened.
  auto keep = c->listen(sportHubLiveIptvMatchesProvider, [](const auto&, const auto&) {});
  ASSERT_TRUE(settle(sportHubLiveIptvMatchesProvider, nullptr));
  SportMatchCenterViewModel center(*c);
  // A single channel at 59 shows no badge, so the center announces the channel as coming soon and
  // does not offer the doubtful match.
  openSportHubMatchCenter(*c, liveEvents[1], 1, SportsHubTab::liveNow, 0);
  EXPECT_TRUE(center.soon());
  EXPECT_EQ(center.soonText(), c->read(tarvio::frame::appStringsProvider).sportsHubWatchOnTvSoon());
  // Opening a second match replaces the session in place; the view model follows without a close
  // in between.
  openSportHubMatchCenter(*c, liveEvents[0], 0, SportsHubTab::liveNow, 0);
  EXPECT_FALSE(center.soon());
  EXPECT_EQ(center.channelRows().count(), 3);
  EXPECT_EQ(center.key(0, Qt::Key_Down), 1);
  EXPECT_EQ(center.key(1, Qt::Key_Down), 2);
  EXPECT_EQ(center.key(2, Qt::Key_Down), -1) << "a third Down is not taken";
  EXPECT_EQ(center.key(0, Qt::Key_Up), -1);
  EXPECT_EQ(center.score(), QStringLiteral("1 - 0"));
  EXPECT_EQ(center.minute(), QStringLiteral("67'"));
  // Opened from today's tab the live matches are not read.
  c->notifier(sportsHubTabProvider).set(SportsHubTab::programToday);
  openSportHubMatchCenter(*c, liveEvents[0], 0, SportsHubTab::programToday, 0);
  matches.clear();
  c->invalidate(sportHubLiveIptvMatchesProvider);
  // With no live matches to use, the center falls back to the "soon" text. The change arrives
  // through the event loop, so it is waited for.
  ASSERT_TRUE(tarvio::frame::test::FrameFixture::waitFor([&] { return center.soon(); }));
  center.close();
  EXPECT_FALSE(c->read(sportHubMatchCenterProvider).has_value());
  // The request carries the tab the match was opened from, so focus returns to today's list and
  // not to the live grid.
  EXPECT_EQ(c->read(sportHubRestoreRequestProvider)->tab, SportsHubTab::programToday);
}
