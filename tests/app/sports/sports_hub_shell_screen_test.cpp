/*
 * Drives the sports hub page with key presses in an offscreen window and checks which named item
 * holds the focus, what the providers hold and where the router stands. The fixture seeds the
 * cache, overrides the router and the channel matches and notes the ids of the first two live
 * events; a key test then fills matches if it needs them and calls show(), which builds the QML
 * scene over the same container. Loading and focus changes settle asynchronously, so most checks
 * poll with a time limit instead of reading once. The badge test builds a small scene of its own
 * instead of the page.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/common/service_scope.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "sports/sport_hub_iptv_providers.h"
#include "sports/sports_hub_providers.h"
#include "sports_hub_container.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_shell_hooks.h"

using namespace tarvio::sports;
using tarvio::data::LiveStream;
using tarvio::frame::SportsHubTab;
using tarvio::frame::test::FrameFixture;
using tarvio::sports::test::SportsHubContainer;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using tarvio::test::waitUntil;

namespace {

using Matches = SportHubIptvMatcher::Matches;

// The matches are taken by value, so the coroutine holds its own copy and does not depend on the
// fixture's member after the call.
QCoro::Task<Matches> giveMatches(Matches matches) { co_return matches; }

// The id feeds both the name and the stream: channel(2, 90) is "Digi Sport 2" with stream id 5002
// and confidence 90.
SportHubChannelMatch channel(int id, int confidence) {
  return {.stream = LiveStream{.name = "Digi Sport " + std::to_string(id), .streamId = 5000 + id},
          .displayName = "Digi Sport " + std::to_string(id),
          .confidence = confidence};
}

// The hub's page as the program shows it, on the seeded sports cache, driven by keys in an
// offscreen window; the matches of its first two live cards are given (one and two channels).
class SportsHubShellScreenTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  void SetUp() override {
    seeder().seedHub(atMs);
    // The router has to exist before make(), because the override takes the pointer as it is at
    // that moment; the tests later read location() on the same object.
    router = std::make_shared<tarvio::support::router::Router>(tarvio::frame::AppRoutes::table(),
                                                               "/sport");
    // The lambda captures the fixture and copies matches when the provider is computed, not here,
    // so a test can still fill the member in its own body before it calls show().
    make({tarvio::frame::appRouterProvider.overrideWithValue(router),
          sportHubLiveIptvMatchesProvider.overrideWith(
              [this](auto&) { return giveMatches(matches); })});
    // The seeded live matches in the order the grid shows them.
    activateSportsHubSession(*c);
    std::vector<SportsEvent> live;
    ASSERT_TRUE(settle(sportsLiveNowProvider, &live));
    // The two indexed reads below need at least two live events, so a shorter list has to stop the
    // setup here.
    ASSERT_GE(live.size(), 2u);
    // The session was raised only to load the live list. It is lowered again so that the page has
    // to raise it itself, which the first key test waits for after show().
    deactivateSportsHubSession(*c);
    ids = {live[0].id, live[1].id};
    scope = std::make_unique<tarvio::frame::ServiceScope>(*c);
    // These hooks are static and outlive the test, and the second one captures the fixture, so
    // TearDown has to clear them. The wide answer is the same whatever width show() is given.
    tarvio::ui::TvShellHooks::shellIsWideLayout = [] { return true; };
    tarvio::ui::TvShellHooks::shellFocusMainNavigation = [this] { ++railFocus; };
  }
  // The scene may be null when a test or the setup stopped early. It goes before the hooks are
  // cleared, so they stay in place for as long as the page exists.
  void TearDown() override {
    if (scene) scene->releasePictures();
    scene.reset();
    tarvio::ui::TvShellHooks::clear();
  }
  // Can be called again within a test: the old scene is gone before the new one is built, while
  // the container, the router and the provider state carry over. The height of 720 is also the
  // limit that the long programme test checks its cards against.
  void show(int width = 1280) {
    if (scene) scene->releasePictures();
    scene.reset();
    // The service scope arrives as the root's property and is passed on to the shell. The root and
    // the shell both set focus, so forcing the active focus on the root carries it into the shell.
    scene = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Sports\n"
        "FocusScope { id: root; focus: true; property ServiceScope services\n"
        "  SportsHubShell { services: root.services; anchors.fill: parent; focus: true } }",
        width, 720, tarvio::frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    scene->root()->forceActiveFocus();
  }
  // Returns false at the time limit instead of failing, so the calling test can add the item that
  // really had the focus to its message.
  bool focusOn(const QString& name, int ms = 5000) {
    return waitUntil([&] { return activeFocusName(scene->window()) == name; }, ms);
  }
  void key(int k) { pressKey(scene->window(), k); }
  // Down from the tab bar until the content's first item has the focus (once it is there).
  bool downInto(const QString& name) {
    // Each poll presses Down again, since the content may not be there for the first press. The
    // focus is read right after the press, and the pressing ends with the first poll that finds
    // the item.
    return waitUntil(
        [&] {
          key(Qt::Key_Down);
          return activeFocusName(scene->window()) == name;
        },
        5000);
  }
  std::string focus() const { return activeFocusName(scene->window()).toStdString(); }

  std::shared_ptr<tarvio::support::router::Router> router;
  // Declared before scene, so the scene that uses it is destroyed first.
  std::unique_ptr<tarvio::frame::ServiceScope> scope;
  std::unique_ptr<QmlScene> scene;
  std::vector<std::string> ids;
  Matches matches;
  int railFocus = 0;
};

}  // namespace

TEST_F(SportsHubShellScreenTest, KeysWalkTheTabsCardsMatchCenterAndTheWayBackFromThePlayer) {
  // The map is keyed by event id. The first card gets one channel and the second gets two, so
  // Return takes a different path on each.
  matches = {{ids[0], SportHubEventMatch{{channel(1, 90)}}},
             {ids[1], SportHubEventMatch{{channel(2, 90), channel(3, 80)}}}};
  show();
  ASSERT_TRUE(focusOn("sportsHubTab0")) << focus();
  EXPECT_TRUE(waitUntil([&] { return c->read(sportsHubSessionActiveProvider); }, 3000));
  // Down enters the grid once its cards are there.
  ASSERT_TRUE(downInto("sportsLive0")) << focus();
  key(Qt::Key_Right);
  ASSERT_TRUE(focusOn("sportsLive1")) << focus();
  // Two channels on a wide window: the match center, its first channel focused.
  ASSERT_TRUE(
      waitUntil([&] { return !c->read(sportHubLiveIptvMatchesProvider).isLoading(); }, 3000));
  // What Return does depends on how many channels the card has, which is why the press waits for
  // the matches to load.
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return c->read(sportHubMatchCenterProvider).has_value(); }, 2000));
  ASSERT_TRUE(focusOn("sportMcChannel0")) << focus() << scene->warnings().join("\n").toStdString();
  key(Qt::Key_Down);
  EXPECT_TRUE(focusOn("sportMcChannel1")) << focus();
  key(Qt::Key_Escape);
  // Closing the match center gives the focus back to the card it was opened from, here the second
  // one, not to the first card or the tab bar.
  ASSERT_TRUE(focusOn("sportsLive1")) << focus();
  EXPECT_FALSE(c->read(sportHubMatchCenterProvider).has_value());
  // One channel plays at once.
  key(Qt::Key_Left);
  ASSERT_TRUE(focusOn("sportsLive0")) << focus();
  key(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return router->location() == "/player"; }, 5000));
  // The player replaces the hub; its Back builds the hub anew with the flag already raised.
  scene->releasePictures();
  scene.reset();
  router->pop();
  // The request is raised before the page is built, so the new page starts on the card that was
  // played instead of on the first tab, where the first show() began.
  tarvio::frame::requestSportHubReturnFocus(*c);
  show();
  ASSERT_TRUE(focusOn("sportsLive0")) << focus();
  // The page uses the request up, so a later visit would not jump to the card again.
  EXPECT_FALSE(c->read(tarvio::frame::sportHubPendingReturnProvider).has_value());
  // Up to the tab bar, Right to today's tab, Down into its programme.
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("sportsHubTab0")) << focus();
  key(Qt::Key_Right);
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::programToday);
  // The focus stays on the tab unless the programme was there in the switch's first frame.
  ASSERT_TRUE(waitUntil(
      [&] {
        const QString at = activeFocusName(scene->window());
        return at == "sportsHubTab1" || at == "sportsProgram0";
      },
      5000))
      << focus();
  ASSERT_TRUE(waitUntil(
      [&] {
        // Down is sent only while the tab still has the focus; once the first programme card has
        // it, another press could move past it.
        if (activeFocusName(scene->window()) == "sportsHubTab1") key(Qt::Key_Down);
        return activeFocusName(scene->window()) == "sportsProgram0";
      },
      5000))
      << focus();
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("sportsHubTab1")) << focus();
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join("\n").toStdString();
}

TEST_F(SportsHubShellScreenTest, ANarrowWindowAsksWhichChannelAndBackDismisses) {
  // Two channels again, as on the second card above, but at a width of 700 Return opens a picker
  // over the page instead of the match center.
  matches = {{ids[0], SportHubEventMatch{{channel(2, 90), channel(3, 80)}}}};
  show(700);
  ASSERT_TRUE(focusOn("sportsHubTab0")) << focus();
  ASSERT_TRUE(downInto("sportsLive0")) << focus();
  ASSERT_TRUE(
      waitUntil([&] { return !c->read(sportHubLiveIptvMatchesProvider).isLoading(); }, 3000));
  key(Qt::Key_Return);
  ASSERT_TRUE(focusOn("sportPickerRow0")) << focus();
  key(Qt::Key_Down);
  EXPECT_TRUE(focusOn("sportPickerRow1")) << focus();
  key(Qt::Key_Escape);
  // The next checks expect that nothing has changed, so there is no condition to wait for;
  // spinning for a moment gives a wrong navigation time to show itself.
  FrameFixture::spin(50);
  EXPECT_EQ(router->location(), "/sport");
  EXPECT_FALSE(c->read(sportHubMatchCenterProvider).has_value());
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join("\n").toStdString();
}

TEST_F(SportsHubShellScreenTest, ANetworkBadgeShowsItsPictureOrTheInitialTile) {
  const QString base = QString::fromStdString(fixture.panel.baseUrl());
  struct Case {
    QString address;
    QString name;
    bool picture;
    // The letter is expected in the picture row too, since it follows the name whether or not the
    // tile is visible. It is upper-cased, so "dinamo" gives "D", and a name of spaces gives "?".
    const char* letter;
  } cases[] = {
      {base + "/pictures/pattern/3.png", "Rapid", true, "R"},
      {base + "/pictures/missing.png", "dinamo", false, "D"},
      {"   ", "  ", false, "?"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.address.toStdString());
    if (scene) scene->releasePictures();
    scene.reset();
    scene = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Sports\n"
        "Item { property alias badge: badge\n"
        "  SportsNetworkBadge { id: badge; objectName: \"badge\"; size: 44 } }",
        200, 200);
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    auto* badge = scene->root()->findChild<QQuickItem*>("badge");
    ASSERT_TRUE(badge);
    // Both properties are set after the badge exists, so it has to react to changes and not only
    // to its initial values.
    badge->setProperty("name", k.name);
    badge->setProperty("address", k.address);
    auto* tile = badge->findChild<QQuickItem*>("sportsInitialTile");
    auto* letter = badge->findChild<QQuickItem*>("sportsInitial");
    ASSERT_TRUE(tile && letter);
    EXPECT_EQ(letter->property("text").toString(), QString::fromUtf8(k.letter));
    EXPECT_EQ(badge->property("decodeAt").toInt(), 88) << "twice the size";
    if (k.picture) {
      EXPECT_TRUE(waitUntil([&] { return !tile->isVisible(); }, 5000)) << "the picture shows";
    } else {
      // Faded while it loads, whole once the address has failed.
      EXPECT_TRUE(waitUntil([&] { return tile->opacity() == 1.0; }, 5000));
      EXPECT_TRUE(tile->isVisible());
    }
  }
}

// A long programme whose hour headings make the rows' estimated jumps overshoot: every Down
// still lands on the next card, inside the window, without a script error.
TEST_F(SportsHubShellScreenTest, DownThroughALongProgrammeKeepsEachCardFocusedAndShown) {
  // With a step of 20 minutes, three cards share an hour, so 24 cards stretch over about eight
  // hours with a heading for each.
  constexpr int kCards = 24;
  seeder().seedCrowd(atMs, "http://127.0.0.1",
                     {.live = 2, .programme = kCards, .tableRows = 20, .programmeStepMinutes = 20});
  // The tab is chosen before the page is built, so the page opens with the focus on the second
  // tab.
  c->notifier(sportsHubTabProvider).set(SportsHubTab::programToday);
  show();
  ASSERT_TRUE(focusOn("sportsHubTab1")) << focus();
  ASSERT_TRUE(downInto("sportsProgram0")) << focus();
  for (int i = 1; i < kCards; ++i) {
    key(Qt::Key_Down);
    ASSERT_TRUE(focusOn(QStringLiteral("sportsProgram%1").arg(i), 2000)) << i << ": " << focus();
    QQuickItem* card = scene->window().activeFocusItem();
    // The focus can arrive before the scrolling has finished, so the card's rectangle, mapped to
    // scene coordinates, is polled until it lies wholly within the window's height.
    ASSERT_TRUE(waitUntil(
        [&] {
          const QRectF at = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
          return at.top() >= 0 && at.bottom() <= 720;
        },
        1000))
        << i << ": the card is outside the window at " << card->mapToScene(QPointF(0, 0)).y();
  }
  // Only script type errors count here; the other key tests accept no warning at all.
  for (const QString& warning : scene->warnings()) {
    EXPECT_FALSE(warning.contains("TypeError")) << warning.toStdString();
  }
}
