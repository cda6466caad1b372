/*
 * Tests the lane logic of a TV home screen: which lanes show and in what order, how tall the hero
 * is, where Up and Down go, and when the last activity lane docks itself away. Pure layout tests
 * feed a Content into a bare view model and read the answers back. Focus tests use the Home
 * fixture, where focusing a lane goes through the coordinator to a real window item and back into
 * the model, while a hand-driven clock and explicit ticks run the countdown. The last tests cover
 * hook lifetimes, strip slot registration and the stored settings.
 */
#include "home/cosmic_home_view_model.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "app/frame/frame_test_fixture.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/settings_providers.h"
#include "home/cosmic_home_strip_slot.h"
#include "home/home_focus_coordinator.h"
#include "support/quick/qml_test_util.h"
#include "support/time/clock.h"
#include "ui/focus/tv_home_focus_registry.h"

using namespace tarvio;
using namespace tarvio::home;
using tarvio::test::activeFocusName;
using tarvio::test::makeBlackWindow;
using tarvio::test::waitUntil;
using Lane = HomeFocusLane;
using Content = CosmicHomeContent;
using Lanes = std::vector<Lane>;
using support::blockingWait;

namespace {

// Depends on the lane enum being registered with Qt's meta-object system. A value without a key
// gives a null pointer, which becomes an empty string.
QString laneName(Lane lane) {
  return QString::fromLatin1(QMetaEnum::fromType<Lane>().valueToKey(static_cast<int>(lane)));
}

// Every lane filled: live channels, both heroes, recommendations, three genre rows (the middle
// one empty), both recently added lists and the top content.
Content fullHome() {
  // The counts differ from lane to lane so that a mix-up shows. The empty Western row sits between
  // two filled ones to prove that its neighbours keep their own row numbers.
  Content c;
  c.liveChannelCount = 6;
  c.hasSeriesHero = true;
  c.hasMovieHero = true;
  c.recommendationCount = 5;
  c.genreRows = {{"Drama", 4}, {"Western", 0}, {"Comedy", 2}};
  c.recentlyAddedMovieCount = 30;
  c.recentlyAddedSeriesCount = 3;
  c.topContentKnown = true;
  c.topMovieCount = 10;
  c.topSeriesCount = 10;
  return c;
}

// Takes the content by value, so a shared base such as fullHome() is not altered by the change.
// The plain function pointer accepts lambdas without captures; passing {} starts from an empty
// home.
Content with(Content c, void (*change)(Content&)) {
  change(c);
  return c;
}

// The view model on a pinned clock over a real coordinator whose lanes are plain focusable items
// of a shown window, named after their lane (what the lanes' entry tiles register).
struct Home {
  // Members are initialised in declaration order, not in the order written here, so the clock
  // already exists when the model receives it.
  explicit Home(const Content& content, const Lanes& registered = {})
      : window(makeBlackWindow(1280, 720)), model(clock) {
    model.setContent(content);
    model.setWindowSize({1280, 720});
    model.setViewHeight(720);
    model.setLanguage(data::AppUiLanguage::english);
    model.setCoordinator(&coordinator);
    coordinator.setCosmicMode(true);
    for (const Lane lane : registered) add(lane);
  }
  void add(Lane lane) {
    // The window's content item becomes the parent and owner, so lanes still present at the end
    // are deleted with the window. The object name is what focused() later reports.
    auto* item = new QQuickItem(window->contentItem());
    item->setObjectName(laneName(lane));
    item->setSize({100, 20});
    coordinator.registerNode(lane, item);
    items[lane] = item;
  }
  // The lane's slot left the list.
  void remove(Lane lane) {
    // Unregister before deleting, so that the coordinator is not left with a pointer to a dead
    // item. The lane must have been added before: items[lane] would otherwise insert a null entry.
    coordinator.unregisterNode(lane, items[lane]);
    delete items[lane];
    items.erase(lane);
  }
  QString focused() const { return activeFocusName(*window); }
  // Moves the clock by one tick length and then ticks by hand. Both steps are needed, because the
  // model works out the remaining time from the clock but updates its state in tick().
  void second() {
    clock.advance(CosmicHomeViewModel::kTickMs);
    model.tick();
  }

  // Declaration order matters here. Destruction runs in reverse, so the model goes before the
  // coordinator and clock it uses, and the window that owns the lane items goes last.
  std::unique_ptr<QQuickWindow> window;
  support::ManualClock clock{1'000'000};
  HomeFocusCoordinator coordinator;
  CosmicHomeViewModel model;
  // Non-owning pointers, kept so that remove() can find the item of a lane.
  std::map<Lane, QQuickItem*> items;
};

}  // namespace

TEST(CosmicHomeViewModel, LaneOrderFollowsTheContent) {
  using enum HomeFocusLane;
  struct Case {
    const char* what;
    Content content;
    Lanes order;
  };
  const Case cases[] = {
      {"everything; an empty genre row gets no lane",
       fullHome(),
       {topChannels, lastActivity, continueMovies, genreRecommendations, genreBrowse0, genreBrowse2,
        recentlyAddedMovies, recentlyAddedSeries, topMovies, topSeries}},
      {"nothing yet: the top lanes stay", Content{}, {topMovies, topSeries}},
      {"last activity still loading keeps its place",
       with({}, [](Content& c) { c.lastActivityLoading = true; }),
       {lastActivity, topMovies, topSeries}},
      {"last activity failed",
       with({},
            [](Content& c) {
              // Both flags are set on purpose: a failure wins over loading, so the lane gives up
              // the place it would hold while loading.
              c.lastActivityLoading = true;
              c.lastActivityFailed = true;
            }),
       {topMovies, topSeries}},
      {"a movie hero alone",
       with({}, [](Content& c) { c.hasMovieHero = true; }),
       {continueMovies, topMovies, topSeries}},
      {"an empty recommendations row",
       with(fullHome(),
            [](Content& c) {
              // With no recommendations, heroes, live channels or genre rows, the order starts
              // directly at the recently added lists.
              c.recommendationCount = 0;
              c.liveChannelCount = 0;
              c.hasSeriesHero = false;
              c.hasMovieHero = false;
              c.genreRows.clear();
            }),
       {recentlyAddedMovies, recentlyAddedSeries, topMovies, topSeries}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CosmicHomeViewModel model;
    model.setContent(c.content);
    EXPECT_EQ(model.laneOrder(), c.order);
  }
}

// The view's boxes: one per lane the list can hold, in place, each telling whether it shows and
// where its focus goes; a change of the order updates them without a reset.
TEST(CosmicHomeViewModel, TheLaneBoxesFollowTheOrderInPlace) {
  CosmicHomeViewModel model;
  model.setContent(fullHome());
  // A copy taken before the content changes, so the size check further down compares the old list
  // with the new one.
  const auto boxes = model.laneSlots();
  ASSERT_EQ(boxes.size(), CosmicHomeViewModel::slotLanes().size());
  // In a Qt Quick view a model reset or a removed row destroys delegates, and focus inside them is
  // lost. Hiding a lane must therefore arrive as a data change on an existing row.
  QSignalSpy reset(model.laneSlotsModel(), &QAbstractItemModel::modelReset);
  QSignalSpy removed(model.laneSlotsModel(), &QAbstractItemModel::rowsRemoved);
  for (const auto& slot : boxes) {
    SCOPED_TRACE(static_cast<int>(slot.laneId));
    const auto& order = model.laneOrder();
    EXPECT_EQ(slot.shown, std::find(order.begin(), order.end(), slot.laneId) != order.end());
    EXPECT_EQ(slot.slotHeight, CosmicHomeViewModel::slotHeight(slot.laneId));
    const auto above = model.focusLaneAbove(slot.laneId);
    // The boxes carry lanes as plain integers, with -1 standing for no lane in that direction.
    EXPECT_EQ(slot.focusLaneAbove, above ? static_cast<int>(*above) : -1);
    const auto below = model.focusLaneBelow(slot.laneId);
    EXPECT_EQ(slot.focusLaneBelow, below ? static_cast<int>(*below) : -1);
    EXPECT_EQ(slot.autofocusFirst, model.autofocusFirst(slot.laneId));
  }

  // Dropping the live channels takes topChannels out of the order, yet its box must stay in the
  // list with shown turned off.
  model.setContent(with(fullHome(), [](Content& c) { c.liveChannelCount = 0; }));
  const auto live = std::find_if(model.laneSlots().begin(), model.laneSlots().end(),
                                 [](const auto& s) { return s.laneId == Lane::topChannels; });
  ASSERT_NE(live, model.laneSlots().end());
  EXPECT_FALSE(live->shown);
  EXPECT_EQ(model.laneSlots().size(), boxes.size());
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(removed.count(), 0);
}

TEST(CosmicHomeViewModel, FortyFiveGenreRowsGiveFortyLanes) {
  Content content;
  for (int row = 0; row < 45; ++row) content.genreRows.push_back({QString("Genre %1").arg(row), 3});
  CosmicHomeViewModel model;
  model.setContent(content);
  const Lanes& order = model.laneOrder();
  // Rows 0 to 39 get a lane and rows 40 to 44 get none, which leaves 40 genre lanes plus topMovies
  // and topSeries, 42 in total.
  ASSERT_EQ(order.size(), 42U);
  EXPECT_EQ(order[39], Lane::genreBrowse39);
  EXPECT_EQ(order[40], Lane::topMovies);
  EXPECT_EQ(model.gutterLabelFor(Lane::genreBrowse39), "Genre 39");
  // Down from the last genre lane skips the rows beyond the limit and lands on the next lane of
  // the order.
  EXPECT_EQ(model.laneBelow(Lane::genreBrowse39), Lane::topMovies);
}

TEST(CosmicHomeViewModel, TheLayoutLaneSizesTheHeroAndNamesTheGutter) {
  const Content noLive = with(fullHome(), [](Content& c) { c.liveChannelCount = 0; });
  const Content loading = with({}, [](Content& c) { c.lastActivityLoading = true; });
  struct Case {
    // An empty focus means that no lane has been focused yet. The slot is the height of the layout
    // lane's strip, and the hero gets what remains of the view.
    const char* what;
    Content content;
    std::optional<Lane> focus;
    double viewHeight;
    Lane layout;
    double slot, hero;
    const char* label;
    bool live, genre;
  };
  // 720 high: 20.16 px of top padding, so 699.84 px for the hero, the 6 px gap and the slot.
  const Case cases[] = {
      {"no live: top movies before any focus",
       noLive,
       {},
       720,
       Lane::topMovies,
       234,
       459.84,
       "Top 10 movies",
       false,
       false},
      {"live channels first",
       fullHome(),
       {},
       720,
       Lane::topChannels,
       128,
       565.84,
       "Live TV",
       true,
       false},
      {"last activity loading keeps 222", loading, Lane::lastActivity, 720, Lane::lastActivity, 222,
       471.84, "Last activity", false, false},
      {"continue movies", fullHome(), Lane::continueMovies, 720, Lane::continueMovies, 194, 499.84,
       "Last activity movies", false, false},
      {"a genre row", fullHome(), Lane::genreBrowse2, 720, Lane::genreBrowse2, 234, 459.84,
       "Comedy", false, true},
      {"recommendations", fullHome(), Lane::genreRecommendations, 720, Lane::genreRecommendations,
       234, 459.84, "Recommended for you", false, false},
      {"a lane not shown does not size the box", noLive, Lane::topChannels, 720, Lane::topMovies,
       234, 459.84, "Top 10 movies", false, false},
      {"a low view keeps 140 px of hero", fullHome(), Lane::topSeries, 300, Lane::topSeries, 234,
       140, "Top 10 series", false, false},
  };
  // Worked example for the continue movies case: 720 - 20.16 - 6 - 194 = 499.84. At a view height
  // of 300 the same sum with a slot of 234 gives 39.84, so the minimum of 140 applies. The top
  // padding stays 20.16 there because it follows the window size, not the view height.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CosmicHomeViewModel model;
    model.setLanguage(data::AppUiLanguage::english);
    model.setContent(c.content);
    model.setWindowSize({1280, 720});
    model.setViewHeight(c.viewHeight);
    // Tells the model directly, without a coordinator. A lane outside the current order does not
    // become the layout lane: topChannels without live channels falls back to topMovies.
    if (c.focus) model.onLaneFocused(*c.focus);
    EXPECT_EQ(model.layoutLane(), c.layout);
    EXPECT_DOUBLE_EQ(model.layoutSlotHeight(), c.slot);
    EXPECT_NEAR(model.heroHeight(), c.hero, 1e-9);
    EXPECT_EQ(model.gutterLabel(), c.label);
    EXPECT_EQ(model.gutterIsLive(), c.live);
    EXPECT_EQ(model.gutterIsGenre(), c.genre);
  }
  CosmicHomeViewModel model;
  model.setWindowSize({1280, 720});
  // For a 1280 by 720 window these equal 2.8% of the width on the left, 2.8% of the height at the
  // top and 1.8% of the width on the right.
  EXPECT_DOUBLE_EQ(model.paddingLeft(), 35.84);
  EXPECT_DOUBLE_EQ(model.paddingTop(), 20.16);
  EXPECT_DOUBLE_EQ(model.paddingRight(), 23.04);
}

TEST(CosmicHomeViewModel, EmptyTopListsShowPlaceholdersAndAskTheNetworkOnce) {
  Content content = with(fullHome(), [](Content& c) {
    c.topMovieCount = 0;
    c.topSeriesCount = 0;
  });
  CosmicHomeViewModel model;
  // The spy must be attached before the first setContent(), since that call already emits the
  // first refresh request.
  QSignalSpy refresh(&model, &CosmicHomeViewModel::topContentRefreshWanted);
  model.setContent(content);
  EXPECT_EQ(model.laneBelow(Lane::recentlyAddedSeries), Lane::topMovies);
  EXPECT_EQ(model.laneBelow(Lane::topMovies), Lane::topSeries);
  EXPECT_TRUE(model.showsPlaceholder(Lane::topMovies));
  EXPECT_TRUE(model.showsPlaceholder(Lane::topSeries));
  EXPECT_FALSE(model.showsPlaceholder(Lane::recentlyAddedMovies));
  // The content reports 30 movies, but the lane shows at most 12 items.
  EXPECT_EQ(model.itemCount(Lane::recentlyAddedMovies), 12);
  EXPECT_EQ(refresh.count(), 1);

  // Another empty answer while it stays empty asks nothing more.
  content.liveChannelCount = 2;
  // Both top lists are still empty and only the live count changed, so this belongs to the same
  // empty stretch and the one request already made is enough.
  model.setContent(content);
  EXPECT_EQ(refresh.count(), 1);

  // Filled, then empty twice.
  content.topMovieCount = 4;
  // Four movies are enough to end the empty stretch, although the series list is still empty and
  // keeps its own placeholder.
  model.setContent(content);
  EXPECT_FALSE(model.showsPlaceholder(Lane::topMovies));
  EXPECT_TRUE(model.showsPlaceholder(Lane::topSeries));
  content.topMovieCount = 0;
  model.setContent(content);
  EXPECT_EQ(refresh.count(), 1) << "empty after filled is a real answer";
  // Empty after that empty answer: once for this empty stretch.
  content.recentlyAddedSeriesCount = 1;
  // The changed series count is unrelated to the top lists. What matters is that a second empty
  // answer follows the one accepted after the filled state, so one new request goes out.
  model.setContent(content);
  EXPECT_EQ(refresh.count(), 2);
}

// The autofocus target is not simply the first lane: without live channels the order starts with
// lastActivity, but the first focus goes to recentlyAddedMovies.
TEST(CosmicHomeViewModel, TheFirstFocusGoesToLiveOrElseRecentlyAddedMovies) {
  CosmicHomeViewModel model;
  model.setContent(fullHome());
  EXPECT_TRUE(model.autofocusFirst(Lane::topChannels));
  EXPECT_FALSE(model.autofocusFirst(Lane::recentlyAddedMovies));
  model.setContent(with(fullHome(), [](Content& c) { c.liveChannelCount = 0; }));
  EXPECT_FALSE(model.autofocusFirst(Lane::topChannels));
  EXPECT_TRUE(model.autofocusFirst(Lane::recentlyAddedMovies));
  EXPECT_EQ(model.laneOrder().front(), Lane::lastActivity);
}

TEST(CosmicHomeViewModel, ListOffsetsSumTheSlotsAboveAndIgnoreSmallOrAbsentJumps) {
  CosmicHomeViewModel model;
  model.setContent(fullHome());
  // The offset is empty when the lane is not in the order. The jump is also empty when the list is
  // already at the target or within a fraction of a pixel of it.
  struct Case {
    Lane lane;
    double maxExtent, current;
    std::optional<double> offset, jump;
  };
  const Case cases[] = {
      {Lane::topChannels, 2000, 0, 0, std::nullopt},
      {Lane::lastActivity, 2000, 0, 128, 128},
      {Lane::continueMovies, 2000, 128, 350, 350},
      {Lane::genreRecommendations, 2000, 543.6, 544, std::nullopt},
      {Lane::genreBrowse0, 2000, 544, 778, 778},
      {Lane::genreBrowse2, 2000, 0, 1012, 1012},
      {Lane::topSeries, 1500, 0, 1500, 1500},
      {Lane::genreBrowse1, 2000, 300, std::nullopt, std::nullopt},
      {Lane::favoriteMovies, 2000, 300, std::nullopt, std::nullopt},
  };
  // Example: genreBrowse0 starts at 128 + 222 + 194 + 234 = 778. genreBrowse2 follows at 778 + 234
  // = 1012, because the empty row 1 takes no height. From 543.6 to 544 is only 0.4 px, so no jump
  // results. The offset of topSeries is cut to the maximum extent of 1500.
  for (const Case& c : cases) {
    SCOPED_TRACE(laneName(c.lane).toStdString());
    EXPECT_EQ(model.scrollOffsetForLane(c.lane, c.maxExtent), c.offset);
    EXPECT_EQ(model.scrollJumpFor(c.lane, c.current, c.maxExtent), c.jump);
  }
}

// When both heroes are present, lastActivity and continueMovies are separate stops, one step apart
// in either direction. The topmost lane has nothing above it.
TEST(CosmicHomeViewModel, LastActivityStripsStepOverEachOther) {
  CosmicHomeViewModel model;
  model.setContent(fullHome());
  EXPECT_EQ(model.focusLaneAbove(Lane::topChannels), std::nullopt);
  EXPECT_EQ(model.focusLaneBelow(Lane::topChannels), Lane::lastActivity);
  EXPECT_EQ(model.focusLaneBelow(Lane::lastActivity), Lane::continueMovies);
  EXPECT_EQ(model.focusLaneAbove(Lane::continueMovies), Lane::lastActivity);
  EXPECT_EQ(model.focusLaneBelow(Lane::continueMovies), Lane::genreRecommendations);
  EXPECT_EQ(model.focusLaneAbove(Lane::lastActivity), Lane::topChannels);
}

TEST(CosmicHomeViewModel, IdleDockSecondsAreClampedToFiveToSixty) {
  struct Case {
    int setting, shown;
  };
  // Covers values below, on, between and above the limits: 3 is raised to 5 and 90 is lowered to
  // 60, while 5, 10 and 60 pass unchanged.
  for (const Case c : {Case{3, 5}, Case{5, 5}, Case{10, 10}, Case{60, 60}, Case{90, 60}}) {
    SCOPED_TRACE(c.setting);
    // A fresh fixture for each setting, so that no count or focus carries over from the previous
    // case. The dock is configured before the lane takes focus, which is what starts the count.
    Home home(fullHome(), {Lane::topChannels, Lane::lastActivity, Lane::topMovies});
    home.model.setIdleDock(true, c.setting);
    home.coordinator.focusLane(Lane::lastActivity);
    EXPECT_EQ(home.focused(), "lastActivity");
    EXPECT_EQ(home.model.idleDockSec(), c.shown);
    EXPECT_TRUE(home.model.countdownRunning());
    // Leaving the lane stops the count.
    home.coordinator.focusLane(Lane::topMovies);
    EXPECT_EQ(home.model.idleDockSec(), std::nullopt);
    EXPECT_FALSE(home.model.countdownRunning());
  }
}

TEST(CosmicHomeViewModel, TheCountdownShowsNToOneThenTheLaneLeavesAndDownSkipsIt) {
  Home home(fullHome(),
            {Lane::topChannels, Lane::lastActivity, Lane::continueMovies, Lane::topMovies});
  home.model.setIdleDock(true, 5);
  QSignalSpy scroll(&home.model, &CosmicHomeViewModel::syncScrollRequested);
  home.coordinator.focusLane(Lane::lastActivity);
  std::vector<int> shown;
  // The loop ends when the model stops reporting seconds. The size check ends the test if the
  // countdown does not finish, instead of looping forever.
  while (home.model.idleDockSec()) {
    ASSERT_LT(shown.size(), 10U);
    shown.push_back(*home.model.idleDockSec());
    EXPECT_FALSE(home.model.lastActivityCollapsed());
    home.second();
  }
  EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_TRUE(home.model.lastActivityCollapsed());
  EXPECT_FALSE(home.model.countdownRunning());
  EXPECT_EQ(home.model.laneOrder()[1], Lane::continueMovies);
  // The list jumps to the remembered lane, which left: that jump goes nowhere.
  ASSERT_FALSE(scroll.isEmpty());
  EXPECT_EQ(scroll.last().at(0).toInt(), static_cast<int>(Lane::lastActivity));
  // The lane has left the order, so it has no offset to scroll to and the list stays where it is.
  EXPECT_EQ(home.model.scrollJumpFor(Lane::lastActivity, 128, 2000), std::nullopt);

  // Its slot leaves the list; Down from the live lane goes to the next lane of the order.
  home.remove(Lane::lastActivity);
  home.coordinator.focusLane(Lane::topChannels);
  EXPECT_EQ(home.model.focusLaneBelow(Lane::topChannels), Lane::continueMovies);
  home.coordinator.tryFocusDown(Lane::topChannels, home.model.focusLaneBelow(Lane::topChannels));
  EXPECT_EQ(home.focused(), "continueMovies");
  EXPECT_TRUE(home.model.lastActivityCollapsed());
}

TEST(CosmicHomeViewModel, ALateTickDoesNotStretchTheCountdown) {
  Home home(fullHome(), {Lane::topChannels, Lane::lastActivity});
  home.model.setIdleDock(true, 5);
  home.coordinator.focusLane(Lane::lastActivity);
  // The remaining time comes from the clock, not from the number of ticks: 5000 - 2600 = 2400 ms
  // is rounded up and shown as 3. The next tick comes 5100 ms after the start, past the end, so
  // the lane docks after two ticks.
  home.clock.advance(2600);
  home.model.tick();
  EXPECT_EQ(home.model.idleDockSec(), 3);
  home.clock.advance(2500);
  home.model.tick();
  EXPECT_TRUE(home.model.lastActivityCollapsed());
}

TEST(CosmicHomeViewModel, FocusingTheDockedLaneBringsItBackWithANewCount) {
  Home home(fullHome(), {Lane::topChannels, Lane::lastActivity, Lane::topMovies});
  home.model.setIdleDock(true, 5);
  home.coordinator.focusLane(Lane::lastActivity);
  for (int second = 0; second < 5; ++second) home.second();
  ASSERT_TRUE(home.model.lastActivityCollapsed());
  home.coordinator.focusLane(Lane::topChannels);

  // Focusing a docked lane first puts it back into the order and starts a full count. Focus itself
  // arrives later, so the checks right after this call still see the live lane focused.
  home.coordinator.focusLane(Lane::lastActivity);
  EXPECT_FALSE(home.model.lastActivityCollapsed());
  EXPECT_TRUE(home.model.lastActivityRevealed());
  EXPECT_EQ(home.model.laneOrder()[1], Lane::lastActivity);
  EXPECT_EQ(home.model.idleDockSec(), 5);
  EXPECT_EQ(home.focused(), "topChannels") << "the lane takes focus after the next frame";
  ASSERT_TRUE(waitUntil([&] { return home.focused() == "lastActivity"; }, 2000));
  EXPECT_EQ(home.coordinator.lastLane(), Lane::lastActivity);
}

TEST(CosmicHomeViewModel, DownFromLiveWhileDockedRevealsTheLastActivity) {
  Home home(fullHome(), {Lane::topChannels, Lane::lastActivity, Lane::topMovies});
  home.model.setIdleDock(true, 5);
  home.coordinator.focusLane(Lane::lastActivity);
  for (int second = 0; second < 5; ++second) home.second();
  home.coordinator.focusLane(Lane::topChannels);
  // The strip asks for no lane below while the coordinator still holds the last activity's tile.
  EXPECT_TRUE(home.model.handleFocusDown(Lane::topChannels, std::nullopt));
  EXPECT_FALSE(home.model.lastActivityCollapsed());
  EXPECT_TRUE(home.model.lastActivityRevealed());
  // The next Down from live then focuses it.
  home.coordinator.tryFocusDown(Lane::topChannels, Lane::lastActivity);
  EXPECT_EQ(home.focused(), "lastActivity");
  // The revealed state covers just the time between bringing the lane back and its taking focus.
  EXPECT_FALSE(home.model.lastActivityRevealed());
  // Down from it ends the count and goes where the strip asked.
  home.coordinator.tryFocusDown(Lane::lastActivity, Lane::topMovies);
  EXPECT_EQ(home.focused(), "topMovies");
  EXPECT_FALSE(home.model.countdownRunning());
}

TEST(CosmicHomeViewModel, WithTheIdleDockOffNoCountRunsAndTheCoordinatorMoves) {
  Home home(fullHome(), {Lane::topChannels, Lane::lastActivity, Lane::topMovies});
  home.model.setIdleDock(false, 10);
  home.coordinator.focusLane(Lane::lastActivity);
  EXPECT_EQ(home.model.idleDockSec(), std::nullopt);
  EXPECT_FALSE(home.model.countdownRunning());
  // With the dock off there is nothing to reveal, so the model declines the key press and leaves
  // the move to the coordinator.
  EXPECT_FALSE(home.model.handleFocusDown(Lane::topChannels, Lane::topMovies));
  home.coordinator.focusLane(Lane::topChannels);
  home.coordinator.tryFocusDown(Lane::topChannels, Lane::lastActivity);
  EXPECT_EQ(home.focused(), "lastActivity");
}

TEST(CosmicHomeViewModel, LaneFocusTellsTheHeroWhichKindOfLaneTookIt) {
  Home home(fullHome(), {Lane::topChannels, Lane::lastActivity, Lane::topMovies});
  QSignalSpy dock(&home.model, &CosmicHomeViewModel::dockFocused);
  QSignalSpy browse(&home.model, &CosmicHomeViewModel::browseLaneFocused);
  home.coordinator.focusLane(Lane::topChannels);
  home.coordinator.focusLane(Lane::topMovies);
  // A refocus of a dock lane reaches the hero as a second dockFocused signal, but does not change
  // the focused lane, which remains topMovies.
  home.coordinator.notifyCosmicDockRefocus(Lane::lastActivity);
  ASSERT_EQ(dock.count(), 2);
  EXPECT_EQ(dock.at(0).at(0).toInt(), static_cast<int>(Lane::topChannels));
  EXPECT_EQ(dock.at(1).at(0).toInt(), static_cast<int>(Lane::lastActivity));
  EXPECT_EQ(browse.count(), 1);
  EXPECT_EQ(home.model.focusedLane(), Lane::topMovies);
}

TEST(CosmicHomeViewModel, AFocusedLaneAsksForTheListJumpNowAndAfterTheFrame) {
  Home home(fullHome(), {Lane::topChannels, Lane::topMovies});
  // The second scroll request is tied to a frame of this window, so the model has to know the
  // window before the lane is focused.
  home.model.setWindow(home.window.get());
  QSignalSpy scroll(&home.model, &CosmicHomeViewModel::syncScrollRequested);
  home.coordinator.focusLane(Lane::topMovies);
  ASSERT_EQ(scroll.count(), 1);
  ASSERT_TRUE(waitUntil([&] { return scroll.count() == 2; }, 2000));
  for (const auto& call : scroll) EXPECT_EQ(call.at(0).toInt(), static_cast<int>(Lane::topMovies));
}

TEST(CosmicHomeViewModel, AGoneViewLeavesNoHooksBehind) {
  HomeFocusCoordinator coordinator;
  {
    CosmicHomeViewModel model;
    model.setContent(fullHome());
    model.setCoordinator(&coordinator);
    // Proves that the hook works while the model lives; otherwise the check after the block would
    // show nothing.
    coordinator.rememberLane(Lane::topMovies);
    EXPECT_EQ(model.focusedLane(), Lane::topMovies);
  }
  // A hook left in the coordinator would now call into a destroyed model. The coordinator must
  // still remember lanes on its own.
  coordinator.rememberLane(Lane::topSeries);
  EXPECT_EQ(coordinator.lastLane(), Lane::topSeries);
}

TEST(CosmicHomeViewModel, TheSideRailReachesTheNewestViewOnly) {
  auto older = std::make_unique<CosmicHomeViewModel>();
  QSignalSpy olderEntered(older.get(), &CosmicHomeViewModel::sidebarEntered);
  // The registry is reached through static calls and is shared by the whole process. A view hooks
  // itself in on construction, with no setup call needed.
  ui::TvHomeFocusRegistry::notifyEnterSidebar();
  EXPECT_EQ(olderEntered.count(), 1);

  CosmicHomeViewModel newer;
  QSignalSpy entered(&newer, &CosmicHomeViewModel::sidebarEntered);
  QSignalSpy left(&newer, &CosmicHomeViewModel::sidebarLeft);
  // The older view going away leaves the newer one's hooks in place.
  older.reset();
  ui::TvHomeFocusRegistry::notifyEnterSidebar();
  ui::TvHomeFocusRegistry::notifyLeaveSidebar();
  EXPECT_EQ(entered.count(), 1);
  EXPECT_EQ(left.count(), 1);
}

// There is no value to compare here: the test passes if both calls run without reaching the
// destroyed view.
TEST(CosmicHomeViewModel, NoSideRailHookOutlivesTheView) {
  { CosmicHomeViewModel gone; }
  ui::TvHomeFocusRegistry::notifyEnterSidebar();
  ui::TvHomeFocusRegistry::notifyLeaveSidebar();
}

TEST(CosmicHomeStripSlot, AnchorsItsLaneAndLeavesOnlyItsOwnEntry) {
  // The coordinators are declared before the slots and so outlive them, which lets a slot withdraw
  // its entry when it is destroyed.
  HomeFocusCoordinator first;
  HomeFocusCoordinator second;
  auto older = std::make_unique<CosmicHomeStripSlot>();
  older->setCoordinator(&first);
  older->setLane(Lane::topMovies);
  EXPECT_EQ(first.stripAnchorOf(Lane::topMovies), older.get());

  // A new slot for the same lane takes the entry; the old one's end leaves it.
  CosmicHomeStripSlot newer;
  // Lane first and coordinator second, the reverse of the older slot: registration happens once
  // both are known, in whichever order they arrive.
  newer.setLane(Lane::topMovies);
  newer.setCoordinator(&first);
  EXPECT_EQ(first.stripAnchorOf(Lane::topMovies), &newer);
  older.reset();
  EXPECT_EQ(first.stripAnchorOf(Lane::topMovies), &newer);

  // Another lane, then another coordinator: the entry moves each time.
  newer.setLane(Lane::topSeries);
  EXPECT_EQ(first.stripAnchorOf(Lane::topMovies), nullptr);
  EXPECT_EQ(first.stripAnchorOf(Lane::topSeries), &newer);
  newer.setCoordinator(&second);
  EXPECT_EQ(first.stripAnchorOf(Lane::topSeries), nullptr);
  EXPECT_EQ(second.stripAnchorOf(Lane::topSeries), &newer);
}

TEST(CosmicHomeViewModel, TheIdleDockFollowsTheStoredSettings) {
  frame::test::FrameFixture fixture;
  auto container = fixture.makeContainer();
  // The order matters: log in first, then wait until the TV settings have finished loading, so
  // that the cases below start from loaded settings.
  ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                               .loginFromResolvedCredentials(fixture.credentials())));
  auto& tv = container->notifier(frame::tvSettingsProvider);
  ASSERT_TRUE(
      fixture.waitFor([&] { return !container->read(frame::tvSettingsProvider).isLoading; }));
  // Created after the container and therefore destroyed before it, so the bound model does not
  // outlive its settings source.
  Home home(fullHome(), {Lane::topChannels, Lane::lastActivity, Lane::topMovies});
  home.model.bindSettings(*container);

  struct Case {
    bool enabled;
    std::int64_t seconds;
    std::optional<int> shown;
  };
  for (const Case c : {Case{true, 90, 60}, Case{false, 20, std::nullopt}, Case{true, 3, 5}}) {
    SCOPED_TRACE(c.seconds);
    // Starts from the current settings and changes just the two dock fields, leaving the rest as
    // stored.
    auto settings = container->read(frame::tvSettingsProvider).settings;
    settings.cosmicHeroIdleDockEnabled = c.enabled;
    settings.cosmicHeroIdleDockSec = c.seconds;
    blockingWait(tv.update(settings));
    // Leaving the lane and coming back starts a new count under the settings just stored. From the
    // second case on, lastActivity would otherwise still hold focus from the case before.
    home.coordinator.focusLane(Lane::topMovies);
    home.coordinator.focusLane(Lane::lastActivity);
    EXPECT_EQ(home.model.idleDockSec(), c.shown);
  }
}
