#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/common/service_scope.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "sports/sports_hub_providers.h"
#include "sports_hub_container.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_shell_hooks.h"

using namespace tarvio::sports;
using tarvio::frame::SportsHubTab;
using tarvio::sports::test::SportsHubContainer;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using tarvio::test::waitUntil;

namespace {

// The hub's competitions and standings tabs as the program shows them, on the seeded sports
// cache with pictures of the loopback panel, driven by keys in an offscreen window. Serie A's
// cached table is a broken payload.
class SportsStandingsScreenTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  void SetUp() override {
    auto cache = seeder();
    cache.seedHub(atMs, fixture.panel.baseUrl());
    cache.put("standings:4332", "{\"table\": [broken", atMs - kSec, 6 * 3600 * kSec);
    router = std::make_shared<tarvio::support::router::Router>(tarvio::frame::AppRoutes::table(),
                                                               "/sport");
    make({tarvio::frame::appRouterProvider.overrideWithValue(router)});
    scope = std::make_unique<tarvio::frame::ServiceScope>(*c);
    tarvio::ui::TvShellHooks::shellIsWideLayout = [] { return true; };
  }
  void TearDown() override {
    if (scene) scene->releasePictures();
    scene.reset();
    tarvio::ui::TvShellHooks::clear();
  }
  void show(int width = 1280) {
    scene = std::make_unique<QmlScene>(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Sports\n"
        "FocusScope { id: root; focus: true; property ServiceScope services\n"
        "  property int leftPassed: 0\n  Keys.onLeftPressed: root.leftPassed++\n"
        "  SportsHubShell { services: root.services; anchors.fill: parent; focus: true } }",
        width, 720, tarvio::frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    scene->root()->forceActiveFocus();
  }
  bool focusOn(const QString& name, int ms = 5000) {
    return waitUntil([&] { return activeFocusName(scene->window()) == name; }, ms);
  }
  // Presses `k` until the focus is on `name` (the content may not have registered yet).
  bool pressUntil(int k, const QString& name, int ms = 5000) {
    return waitUntil(
        [&] {
          if (activeFocusName(scene->window()) == name) return true;
          key(k);
          return activeFocusName(scene->window()) == name;
        },
        ms);
  }
  void key(int k) { pressKey(scene->window(), k); }
  // The shell's focus moves of quick tab switches wait a frame each: let them all land.
  void settleFrames() { ASSERT_TRUE(tarvio::test::waitForFrames(scene->window(), 3)); }
  std::string focus() const { return activeFocusName(scene->window()).toStdString(); }
  // No warning but the failed pictures of the tables' unreachable badges and the cache's report
  // of the broken payload.
  bool quietApartFromBadInput() const {
    for (const auto& line : scene->warnings()) {
      if (!line.contains("QML Image:") && !line.contains("SPORT_HUB_CACHE_ERROR")) return false;
    }
    return true;
  }
  QString shownText(const QString& name) const {
    for (auto* item : tarvio::test::visualItemsNamed(scene->root(), name)) {
      if (item->isVisible()) return item->property("text").toString();
    }
    return {};
  }

  std::shared_ptr<tarvio::support::router::Router> router;
  std::unique_ptr<tarvio::frame::ServiceScope> scope;
  std::unique_ptr<QmlScene> scene;
};

}  // namespace

TEST_F(SportsStandingsScreenTest, FromAtileToItsTableAndAlongThePickerByKeys) {
  show();
  ASSERT_TRUE(focusOn("sportsHubTab0")) << focus();
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  // The shell moves into the new tab's content: the first tile, never the World Cup hero.
  ASSERT_TRUE(focusOn("sportsLeague0")) << focus();
  EXPECT_EQ(c->read(sportsHubTabProvider), SportsHubTab::competitions);
  settleFrames();
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("sportsHubTab2")) << focus();
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn("sportsLeague0")) << focus();
  // Left in the first column passes on to the shell's left edge (the rail).
  key(Qt::Key_Left);
  EXPECT_EQ(scene->root()->property("leftPassed").toInt(), 1);
  ASSERT_TRUE(focusOn("sportsLeague0")) << focus();

  // OK on Premier League: the standings tab with its table; the picker is the tab's content.
  key(Qt::Key_Return);
  ASSERT_TRUE(
      waitUntil([&] { return c->read(sportsHubTabProvider) == SportsHubTab::standings; }, 3000));
  EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), "4328");
  // The chosen tile is gone with its tab: the focus goes to the standings tab's button, and
  // Down to the selected chip (in the World Cup window the World Cup's chip comes first).
  ASSERT_TRUE(focusOn("sportsHubTab3")) << focus();
  ASSERT_TRUE(pressUntil(Qt::Key_Down, "standingsLeague1")) << focus();
  ASSERT_TRUE(pressUntil(Qt::Key_Down, "standingsRow0")) << focus();
  EXPECT_EQ(shownText("standingsLegendLider"), "Lider");
  EXPECT_EQ(shownText("standingsLegendUCL"), "UCL");
  EXPECT_EQ(shownText("standingsLegendRetrogradare"), "Retrogradare");
  for (int i = 0; i < 19; ++i) key(Qt::Key_Down);
  EXPECT_TRUE(focusOn("standingsRow19")) << focus();
  key(Qt::Key_Down);
  EXPECT_TRUE(focusOn("standingsRow19")) << "the last row passes Down on";
  for (int i = 0; i < 19; ++i) key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("standingsRow0")) << focus();
  // Up on the first row returns to the selected chip.
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("standingsLeague1")) << focus();

  // Right shows the next league's table at once: La Liga's stale table, then Serie A's broken
  // payload as the empty state.
  key(Qt::Key_Right);
  ASSERT_TRUE(focusOn("standingsLeague2")) << focus();
  EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), "4335");
  ASSERT_TRUE(pressUntil(Qt::Key_Down, "standingsRow0")) << focus();
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("standingsLeague2")) << focus();
  key(Qt::Key_Right);
  ASSERT_TRUE(focusOn("standingsLeague3")) << focus();
  const auto strings = c->read(tarvio::frame::appStringsProvider);
  EXPECT_TRUE(waitUntil(
      [&] { return shownText("sportsEmptyText") == strings.sportsHubEmptyStandings(); }, 5000))
      << shownText("sportsEmptyText").toStdString();
  // Down from a chip over the empty state goes nowhere and keeps the focus.
  key(Qt::Key_Down);
  EXPECT_TRUE(focusOn("standingsLeague3")) << focus();
  // Up leads back to the tab bar.
  key(Qt::Key_Up);
  EXPECT_TRUE(focusOn("sportsHubTab3")) << focus();
  EXPECT_TRUE(quietApartFromBadInput()) << scene->warnings().join("\n").toStdString();
}

TEST_F(SportsStandingsScreenTest, TheWorldCupsGroupsAndItsEmptyList) {
  c->notifier(sportsHubTabProvider).set(SportsHubTab::standings);
  show();
  ASSERT_TRUE(focusOn("sportsHubTab3")) << focus();
  ASSERT_TRUE(pressUntil(Qt::Key_Down, "standingsLeague1")) << focus();
  key(Qt::Key_Left);
  ASSERT_TRUE(focusOn("standingsLeague0")) << focus();
  EXPECT_EQ(c->read(sportsSelectedStandingsLeagueProvider), "4429");
  // Groups A and B, then the rows without a group; the gold headers take no focus.
  ASSERT_TRUE(pressUntil(Qt::Key_Down, "wcStandings0")) << focus();
  for (int i = 1; i <= 9; ++i) {
    key(Qt::Key_Down);
    ASSERT_TRUE(focusOn("wcStandings" + QString::number(i))) << focus();
  }
  QStringList groups;
  for (auto* item : tarvio::test::visualItemsNamed(scene->root(), "wcStandingsGroup")) {
    if (item->isVisible()) groups << item->property("text").toString();
  }
  groups.sort();
  EXPECT_EQ(groups, (QStringList{"General", "Group A", "Group B"}));
  for (int i = 0; i < 9; ++i) key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("wcStandings0")) << focus();
  key(Qt::Key_Up);
  ASSERT_TRUE(focusOn("standingsLeague0")) << focus();

  // An empty World Cup list: its own note, not the empty state.
  seeder().put("standings:4429:2026", "[]", atMs - kSec, 6 * 3600 * kSec);
  key(Qt::Key_Right);
  ASSERT_TRUE(focusOn("standingsLeague1")) << focus();
  key(Qt::Key_Left);
  ASSERT_TRUE(focusOn("standingsLeague0")) << focus();
  const auto strings = c->read(tarvio::frame::appStringsProvider);
  EXPECT_TRUE(waitUntil(
      [&] {
        return shownText("sportsStandingsState") == strings.sportsHubWorldCupStandingsUnavailable();
      },
      5000))
      << shownText("sportsStandingsState").toStdString();
  EXPECT_TRUE(quietApartFromBadInput()) << scene->warnings().join("\n").toStdString();
}

TEST_F(SportsStandingsScreenTest, PicturesThatHangOrFailNeverHoldTheKeys) {
  seeder().seedCompetitionLooks(atMs, fixture.panel.baseUrl());
  fixture.panel.setFault(tarvio::test_panel::SportsHubSeeder::kSlowPoster, {.hang = true});
  c->notifier(sportsHubTabProvider).set(SportsHubTab::competitions);
  show();
  ASSERT_TRUE(focusOn("sportsHubTab2")) << focus();
  ASSERT_TRUE(pressUntil(Qt::Key_Down, "sportsLeague0")) << focus();
  // Bundesliga's poster never answers: the arrows walk past it all the same.
  for (const char* next : {"sportsLeague1", "sportsLeague2"}) {
    key(Qt::Key_Right);
    ASSERT_TRUE(focusOn(next)) << focus();
  }
  key(Qt::Key_Down);
  ASSERT_TRUE(focusOn("sportsLeague5")) << focus();
  key(Qt::Key_Left);
  ASSERT_TRUE(focusOn("sportsLeague4")) << focus();
  // Champions League's badge, alone, is blurred behind its card once it has arrived.
  EXPECT_TRUE(waitUntil(
      [&] {
        for (auto* blur : tarvio::test::visualItemsNamed(scene->root(), "sportsTileBlur")) {
          if (blur->property("ready").toBool() && blur->isVisible()) return true;
        }
        return false;
      },
      5000));
  fixture.panel.releaseHangs();
  EXPECT_TRUE(quietApartFromBadInput()) << scene->warnings().join("\n").toStdString();
}
