/*
 * Checks the shell around the pages: its width rules and tab tables as plain functions, then the
 * view model that turns keys, rail choices and Back into router locations, and the QML rail and
 * help bar driven by key and mouse events. Results are read from the router, the preferences and
 * the model's own state. The view model also ties itself to process-wide objects, the playback
 * gate and the shell hooks, so the tests keep it in a scope that ends before its container does.
 */
#include "shell/main_shell_view_model.h"

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/shell/shell_test_fixture.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/screen_wake_provider.h"
#include "frame/home/cinema_shell_providers.h"
#include "frame/playback/shell_stop_slots.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "playback/global_playback_gate.h"
#include "playback/vod_playback_prefetch_service.h"
#include "shell/desktop_tv_help_bar_view_model.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_shell_back_registration.h"
#include "ui/focus/tv_shell_hooks.h"
#include "ui/keys/player_back_guard.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using shell::MainShellViewModel;
using shell::TvSideRailTab;

namespace {

constexpr auto kRo = data::AppUiLanguage::romanian;

TEST(MainShellLayout, WidthsDecideRailAndLabels) {
  struct Case {
    double width;
    bool immersive;
    bool sidebar;
    bool cinema;
    bool wide;
    bool extended;
    int overlay;
  };
  // The bounds are 720 for wide and 900 for extended. The cinema look is one pixel narrower: 80
  // for 81 and 184 for 185. In the last two rows only the sidebar flag differs: set, it keeps an
  // immersive shell of 1280 compact; cleared, it lets the rail extend.
  const Case cases[] = {
      {719, false, false, false, false, false, 81}, {720, false, false, false, true, false, 81},
      {899, false, false, true, true, false, 80},   {900, false, false, true, true, true, 184},
      {900, false, false, false, true, true, 185},  {1280, true, true, true, true, false, 80},
      {1280, true, false, true, true, true, 184},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.width);
    const auto l = MainShellViewModel::layoutFor(row.width, row.immersive, row.sidebar, row.cinema);
    EXPECT_EQ(l.wide, row.wide);
    EXPECT_EQ(l.extended, row.extended);
    EXPECT_EQ(l.overlayWidth, row.overlay);
  }
}

// The offline entry goes in at index 7 and pushes the later ones down by one: the account entry is
// 13 without it and 14 with it. The row numbers in the other tests depend on this.
TEST(MainShellTabs, FourteenEntriesUntilTheOfflineFeatureThenFifteen) {
  const auto without = MainShellViewModel::railTabs(kRo, false);
  const auto with = MainShellViewModel::railTabs(kRo, true);
  ASSERT_EQ(without.size(), 14u);
  ASSERT_EQ(with.size(), 15u);
  for (const auto& tab : without) EXPECT_FALSE(tab.dividerBefore);
  EXPECT_EQ(with[7].path, "/offline-downloads");
  EXPECT_TRUE(with[7].dividerBefore);
  EXPECT_TRUE(with[13].action);
  EXPECT_EQ(with[14].path, "/profile");
  EXPECT_EQ(MainShellViewModel::narrowTabs(kRo).size(), 6u);
  EXPECT_TRUE(MainShellViewModel::exitTab(kRo).exit);
  EXPECT_EQ(with[1].accent, QColor(0xFF60A5FAu));
  EXPECT_FALSE(with[8].accent.isValid());  // utility entries take the palette's colour
}

TEST(MainShellTabs, SelectedEntryOfALocation) {
  const auto tabs = MainShellViewModel::railTabs(kRo, true);
  struct Case {
    const char* location;
    int index;
  };
  // A settings section with an entry of its own gets that entry (12), one without falls back to
  // the plain settings entry (10). A detail path such as "/movies/12" is not counted to its list:
  // it gets 0, the same as a path that no entry has.
  const Case cases[] = {
      {"/settings?section=updates", 12},
      {"/settings", 10},
      {"/settings?section=parental", 10},
      {"/movies/12", 0},
      {"/movies", 2},
      {"/profile", 14},
      {"/nowhere", 0},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(MainShellViewModel::indexFromLocation(row.location, tabs), row.index) << row.location;
  }
}

TEST(MainShellTabs, RememberedPaths) {
  for (const char* kept : {"/home", "/live", "/profile", "/search", "/settings"}) {
    EXPECT_EQ(MainShellViewModel::rememberedPath(kept), kept);
  }
  for (const char* never : {"/radio", "/sport", "/diagnostics", "/movies/12"}) {
    EXPECT_TRUE(MainShellViewModel::rememberedPath(never).isEmpty()) << never;
  }
}

// Signs in on a fresh container for each test and starts at "/home". Since the offline feature is
// off here, the rail has 14 rows, and from row 7 on the numbers given to selectRail are one less
// than in the 15-row table.
class MainShellTest : public ::testing::Test, public shell::test::ShellFixture {
 protected:
  // Without the offline feature, so the rail's rows stay where the tests count them.
  MainShellTest()
      : container(std::make_unique<support::state::ProviderContainer>(
            overrides({frame::offlineDownloadFeatureEnabledProvider.overrideWith(
                [](support::state::Ref&) -> QCoro::Task<bool> { co_return false; })}))) {}
  // The page's own view models read the container: the page goes first.
  ~MainShellTest() override { closePage(); }
  void SetUp() override {
    ASSERT_TRUE(enterShell(*container));
    router = container->read(frame::appRouterProvider);
    router->go("/home");
  }
  std::string lastShellPath() {
    return container->read(frame::appPreferencesProvider).preferences.lastShellPath;
  }
  std::unique_ptr<support::state::ProviderContainer> container;
  std::shared_ptr<support::router::Router> router;
};

TEST_F(MainShellTest, AnotherKindOfPlaybackCancelsAPendingMoviePrefetchOnceTheShellRuns) {
  auto& prefetch = playback::VodPlaybackPrefetchService::instance();
  // The model only has to exist: being built, it ties the prefetch to the gate, and stopAll for
  // the live player then drops the pending movie.
  MainShellViewModel model(*container);
  prefetch.setPending({.streamId = 3});
  support::blockingWait(
      playback::GlobalPlaybackGate::instance().stopAll(playback::ActivePlayerKind::live));
  EXPECT_FALSE(prefetch.pending());
}

TEST_F(MainShellTest, BackPopsADetailPageDespiteAHandlerAndTheGuardSwallowsIt) {
  MainShellViewModel model(*container);
  auto handler = std::make_shared<const ui::TvShellBackHandler>(
      ui::TvShellBackHandler{[] { return true; }, [] { return false; }});
  ui::TvShellBackRegistration registration(handler);
  // Called by hand, as this test shows no window whose frames could lead to it.
  registration.afterFrame();
  router->go("/movies");
  router->push("/movies/12");
  ASSERT_TRUE(router->canPop());
  // While the guard holds, Escape counts as handled but changes nothing: the location stays
  // "/movies/12" although a pop is possible.
  ui::PlayerBackGuard::suppressShellBack();
  EXPECT_TRUE(model.contentKey(Qt::Key_Escape, 0));
  EXPECT_EQ(router->location(), "/movies/12");  // inside the guard: nothing
  // A guard of zero length, then used up, ends the suppression. It is static state, so leaving it
  // on could also swallow the Back of whatever runs next.
  ui::PlayerBackGuard::suppressShellBack(std::chrono::milliseconds(0));
  ui::PlayerBackGuard::consumeShellBackSuppression();
  // The order of precedence shows here: with a page to pop, the pop comes before the handler. On
  // "/movies" the handler then takes the next Escape, or the location would have become "/home".
  EXPECT_TRUE(model.contentKey(Qt::Key_Escape, 0));
  EXPECT_EQ(router->location(), "/movies");
  // On a plain page the handler answers.
  EXPECT_TRUE(model.contentKey(Qt::Key_Escape, 0));
  EXPECT_EQ(router->location(), "/movies");
}

TEST_F(MainShellTest, BackWithoutAHandlerGoesHomeAndAtHomeAsksToExit) {
  MainShellViewModel model(*container);
  int exits = 0;
  QObject::connect(&model, &MainShellViewModel::exitRequested, [&exits] { ++exits; });
  router->go("/live");
  model.handleShellBack();
  EXPECT_EQ(router->location(), "/home");
  model.handleShellBack();
  EXPECT_EQ(exits, 1);
}

TEST_F(MainShellTest, KeysOfThePage) {
  MainShellViewModel model(*container);
  EXPECT_TRUE(model.contentKey(Qt::Key_F, Qt::ControlModifier));
  EXPECT_EQ(router->location(), "/search");
  // A plain F isn't claimed, so it can still be typed into a field. The return value is what tells
  // the caller whether the shell used the key.
  EXPECT_FALSE(model.contentKey(Qt::Key_F, 0));
  EXPECT_TRUE(model.contentKey(Qt::Key_Home, 0));
  EXPECT_EQ(router->location(), "/home");
  EXPECT_FALSE(model.sidebarShown());
  EXPECT_TRUE(model.contentKey(Qt::Key_F1, 0));
  EXPECT_TRUE(model.sidebarShown());
  EXPECT_TRUE(model.contentKey(Qt::Key_Menu, 0));
  EXPECT_FALSE(model.sidebarShown());
  // The digit codes run from Key_0 to Key_9 without a gap, so the loop covers all ten; none may be
  // claimed, not even from the keypad.
  for (int digit = Qt::Key_0; digit <= Qt::Key_9; ++digit) {
    EXPECT_FALSE(model.contentKey(digit, Qt::KeypadModifier));
  }
  EXPECT_TRUE(model.contentKey(Qt::Key_Escape, 0, true));  // the release of Back is swallowed
}

TEST_F(MainShellTest, ChoosingAnEntryNavigatesAndRemembersItsPath) {
  MainShellViewModel model(*container);
  model.setWidth(1280);
  model.focusMainNavigation();
  EXPECT_TRUE(model.sidebarShown());
  model.selectRail(13);  // account (no downloads row)
  EXPECT_EQ(router->location(), "/profile");
  EXPECT_EQ(lastShellPath(), "/profile");
  EXPECT_FALSE(model.sidebarShown());
  model.selectRail(5);  // radio: never remembered
  EXPECT_EQ(router->location(), "/radio");
  EXPECT_EQ(lastShellPath(), "/profile");
  // The query is cut off before storing: "/settings?section=updates" is remembered as "/settings",
  // although the updates entry is the one shown as selected.
  model.selectRail(11);  // updates
  EXPECT_EQ(router->location(), "/settings?section=updates");
  EXPECT_EQ(model.selectedIndex(), 11);
  EXPECT_EQ(lastShellPath(), "/settings");
}

TEST_F(MainShellTest, TheReloadEntryKeepsThePageAndShowsItsSnackOnlyAfterSuccess) {
  MainShellViewModel model(*container);
  std::function<void(bool)> finish;
  // This reload only keeps the callback it is given, so the test decides when the reload ends and
  // whether it succeeded.
  model.setReloadAllLists([&finish](std::function<void(bool)> done) { finish = std::move(done); });
  router->go("/live");
  model.selectRail(12);  // reload (no downloads row)
  ASSERT_TRUE(finish);
  EXPECT_EQ(router->location(), "/live");
  EXPECT_TRUE(model.snackText().isEmpty());
  finish(false);
  EXPECT_TRUE(model.snackText().isEmpty());
  model.selectRail(12);
  finish(true);
  EXPECT_EQ(model.snackText().toStdString(), ui::AppStrings(kRo).reloadLists().toStdString());
}

TEST_F(MainShellTest, TheDownloadsRowShowsOnceTheOfflineFeatureIsKnown) {
  struct Case {
    const char* name;
    bool knownBefore;
  };
  // If the feature is known before, the first tab list can already have 15 rows; if not, the model
  // may begin without the answer and has to add the row when it arrives. A container of its own is
  // used, because the fixture's turns the feature off.
  for (const Case c : {Case{"known before the shell", true}, Case{"known later", false}}) {
    SCOPED_TRACE(c.name);
    auto own = makeContainer();
    ASSERT_TRUE(enterShell(*own));
    if (c.knownBefore) {
      // The start-up reads it before the shell exists.
      ASSERT_TRUE(support::blockingWait(own->future(frame::offlineDownloadFeatureEnabledProvider)));
    }
    {
      // The model reads the container, so this block ends the model before endAndSettle ends the
      // container.
      MainShellViewModel model(*own);
      model.setWidth(1280);
      ASSERT_TRUE(waitFor([&] { return model.tabsModel()->count() == 15; }, 8000))
          << model.tabsModel()->count();
      EXPECT_EQ(model.currentTabs()[7].path, "/offline-downloads");
    }
    EXPECT_TRUE(endAndSettle(own));
  }
}

TEST_F(MainShellTest, TheReloadEntryReloadsTheListsOfTheSessionThenShowsItsSnack) {
  {
    MainShellViewModel model(*container);
    router->go("/live");
    // Requests of the sign-in would satisfy the counts below, so they are given time to finish and
    // then cleared; what asked() finds afterwards belongs to the reload.
    spin(300);  // the sign-in's own loads
    panel.clearRequests();
    model.selectRail(12);  // reload (no downloads row)
    ASSERT_TRUE(waitFor([&] { return !model.snackText().isEmpty(); }, 8000));
    EXPECT_EQ(model.snackText().toStdString(), ui::AppStrings(kRo).reloadLists().toStdString());
    // The category loads it started run on behind the snack.
    for (const char* action :
         {"get_live_categories", "get_vod_categories", "get_series_categories"}) {
      EXPECT_TRUE(waitFor([&] { return asked(action) >= 1; }, 8000)) << action;
    }
    EXPECT_EQ(router->location(), "/live");
  }
  EXPECT_TRUE(endAndSettle(container));
}

// Offscreen with keys: F1 slides the rail in with the focus on the current entry, arrows move
// without wrapping, Space navigates and keeps the focus, Enter navigates and returns it.
TEST_F(MainShellTest, TheRailDrivenByKeys) {
  MainShellViewModel model(*container);
  // Short, so the rail scrolls.
  auto* shell = showPage("qrc:/Tarvio/Shell/MainShell.qml",
                         {{"model", QVariant::fromValue(&model)}}, 1280, 300);
  ASSERT_NE(shell, nullptr) << loadError.toStdString();
  auto* rail = shell->findChild<QQuickItem*>("rail");
  auto* content = shell->findChild<QQuickItem*>("tvContent");
  ASSERT_NE(rail, nullptr);
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->hasActiveFocus());

  QTest::keyClick(&window, Qt::Key_F1);
  EXPECT_TRUE(model.sidebarShown());
  EXPECT_TRUE(rail->hasActiveFocus());
  EXPECT_EQ(rail->property("currentIndex").toInt(), 0);
  QTest::keyClick(&window, Qt::Key_Up);  // no wrap
  EXPECT_EQ(rail->property("currentIndex").toInt(), 0);
  // Ten steps down from 0. In a window 300 high the rail has to scroll to keep row 10 in view, and
  // the expected offset of 472 follows from the row heights, so it changes with them.
  for (int i = 0; i < 10; ++i) QTest::keyClick(&window, Qt::Key_Down);
  EXPECT_EQ(rail->property("currentIndex").toInt(), 10);
  EXPECT_EQ(rail->property("contentY").toDouble(), 472);
  QTest::keyClick(&window, Qt::Key_Up);
  QTest::keyClick(&window, Qt::Key_Up);
  QTest::keyClick(&window, Qt::Key_Up);  // 7: search
  QTest::keyClick(&window, Qt::Key_Space);
  EXPECT_EQ(router->location(), "/search");
  EXPECT_TRUE(rail->hasActiveFocus());
  QTest::keyClick(&window, Qt::Key_Up);
  QTest::keyClick(&window, Qt::Key_Up);
  QTest::keyClick(&window, Qt::Key_Up);
  QTest::keyClick(&window, Qt::Key_Up);
  QTest::keyClick(&window, Qt::Key_Up);  // 2: movies
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(router->location(), "/movies");
  EXPECT_TRUE(content->hasActiveFocus());
  EXPECT_FALSE(model.sidebarShown());        // immersive: the rail slides away
  QTest::keyClick(&window, Qt::Key_Escape);  // no handler, nothing to pop: home
  EXPECT_EQ(router->location(), "/home");
  QTest::keyClick(&window, Qt::Key_5);  // digits are not the shell's
  EXPECT_EQ(router->location(), "/home");
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The item of that name in the visual tree under `root` (a list's delegates have no QObject
// parent to find them by).
QQuickItem* findItem(QQuickItem* root, const QString& name) {
  // Depth first, with the root itself included and the first match winning. Null means that there
  // is none, which the icon test uses to recognise entries without a picture.
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

// Every rail entry shows its line icon, drawn by the icon control, except the two with pictures:
// the football turns, the radio pulses, both loaded from the program's own pictures.
TEST_F(MainShellTest, EveryEntryShowsItsIconOrItsPicture) {
  MainShellViewModel model(*container);
  // A QML list builds delegates only for rows in or near its visible part. At 1000 high the
  // entries all fit, so no lookup below fails because its row is scrolled out.
  auto* shell = showPage("qrc:/Tarvio/Shell/MainShell.qml",
                         {{"model", QVariant::fromValue(&model)}}, 1280, 1000);
  ASSERT_NE(shell, nullptr) << loadError.toStdString();
  QTest::keyClick(&window, Qt::Key_F1);
  const auto tabs = model.currentTabs();
  ASSERT_GE(tabs.size(), 14u);
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const QString name = QStringLiteral("rail_%1").arg(i);
    auto* entry = findItem(shell, name);
    ASSERT_NE(entry, nullptr) << name.toStdString();
    auto* line = findItem(entry, QStringLiteral("railLineIcon"));
    auto* picture = findItem(entry, QStringLiteral("railPicture"));
    ASSERT_NE(line, nullptr) << name.toStdString();
    const bool hasPicture = !tabs[i].imageAsset.isEmpty();
    // The two icons aren't symmetrical: the picture item doesn't exist for an entry without an
    // image, while the line icon is there in both cases and is merely hidden beside a picture.
    EXPECT_EQ(picture != nullptr, hasPicture) << name.toStdString();
    EXPECT_EQ(line->isVisible(), !hasPicture) << name.toStdString();
    if (hasPicture) {
      EXPECT_FALSE(picture->property("showsFallback").toBool()) << tabs[i].imageAsset.toStdString();
      EXPECT_TRUE(picture->property("moving").toBool()) << name.toStdString();
      // 5000 goes with the turning picture and 2200 with the pulsing one; the checks at the end of
      // the test pin which entry is which.
      EXPECT_EQ(picture->property("motionDuration").toInt(), tabs[i].spinImage ? 5000 : 2200)
          << name.toStdString();
    } else {
      EXPECT_TRUE(line->property("known").toBool()) << tabs[i].icon.toStdString();
    }
  }
  // The brand lockup over the extended rail, the mark alone over the compact one.
  auto* header = findItem(shell, QStringLiteral("railBrandHeader"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->height(), 84);
  // 800 lies between the two bounds, 720 and 900: still wide but no longer extended, so the header
  // shrinks from 84 to 62.
  shell->setWidth(800);
  EXPECT_FALSE(model.extended());
  EXPECT_EQ(header->height(), 62);
  EXPECT_EQ(tabs[4].path, "/sport");
  EXPECT_TRUE(tabs[4].spinImage);
  EXPECT_EQ(tabs[5].path, "/radio");
  EXPECT_TRUE(tabs[5].pulseImage);
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

// The version gates give the shell its looks: this build's turn on the cosmic shell (its
// backdrop behind the page) and the rail's cinema variant (the gold brand, no promotion card, no
// divider pixel); without them the classic rail; cinema backdrops without the cosmic shell put
// the warm backdrop around the page.
TEST_F(MainShellTest, TheVersionGatesGiveTheShellItsLooks) {
  // cosmic and cinema have to be both set or both empty. Only cosmic is tested before both are
  // read, so a row with cosmic alone would dereference an empty optional.
  struct Case {
    const char* what;
    std::optional<bool> cosmic;  // none: the gates as this build answers them
    std::optional<bool> cinema;
    bool cosmicShown;
    bool cinemaShown;
  };
  const Case cases[] = {
      {"this build", std::nullopt, std::nullopt, true, true},
      {"no gate open", false, false, false, false},
      {"cinema backdrops alone", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<support::state::ProviderOverride> gates{
        frame::offlineDownloadFeatureEnabledProvider.overrideWith(
            [](support::state::Ref&) -> QCoro::Task<bool> { co_return false; })};
    if (c.cosmic) {
      gates.push_back(frame::cosmicShellBackdropEnabledProvider.overrideWith(
          [on = *c.cosmic](support::state::Ref&) -> QCoro::Task<bool> { co_return on; }));
      gates.push_back(frame::cinemaBackdropEnabledProvider.overrideWith(
          [on = *c.cinema](support::state::Ref&) -> QCoro::Task<bool> { co_return on; }));
    }
    auto looks = std::make_unique<support::state::ProviderContainer>(overrides(std::move(gates)));
    ASSERT_TRUE(enterShell(*looks));
    {
      MainShellViewModel model(*looks);
      // The gates answer through coroutines, so the model may start with other looks and settle
      // only after the event loop has run.
      ASSERT_TRUE(waitFor([&] {
        return model.cosmicShell() == c.cosmicShown && model.cinemaBackdrop() == c.cinemaShown;
      }));
      auto* shell = showPage("qrc:/Tarvio/Shell/MainShell.qml",
                             {{"model", QVariant::fromValue(&model)}}, 1280, 720);
      ASSERT_NE(shell, nullptr) << loadError.toStdString();
      EXPECT_EQ(model.overlayWidth(), c.cinemaShown ? 184 : 185);
      EXPECT_EQ(findItem(shell, QStringLiteral("cosmicBackdrop"))->isVisible(), c.cosmicShown);
      // The warm backdrop gives way to the cosmic one: in the first row both looks are on, and
      // only the cosmic backdrop may be visible.
      EXPECT_EQ(findItem(shell, QStringLiteral("cinemaViewportBackdrop"))->isVisible(),
                c.cinemaShown && !c.cosmicShown);
      EXPECT_EQ(findItem(shell, QStringLiteral("railBrandHeader"))->property("cinema").toBool(),
                c.cinemaShown);
      EXPECT_EQ(findItem(shell, QStringLiteral("railPromoSlot"))->isVisible(), !c.cinemaShown);
      EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
      // The page reads the model and the model reads the container, so they go in that order: the
      // page here, the model at the end of the block, the container after it.
      closePage();
      scope.reset();
    }
    EXPECT_TRUE(endAndSettle(looks));
  }
}

}  // namespace

namespace {

TEST(DesktopTvHelpBar, NineChipsInOrderAndTheVersionWithoutSpaces) {
  const auto chips = shell::DesktopTvHelpBarViewModel::chips();
  ASSERT_EQ(chips.size(), 9u);
  EXPECT_EQ(chips[0].key, "Esc");
  EXPECT_EQ(chips[1].meaning, "Meniu");
  EXPECT_EQ(chips[8].key, "Click toolbar");
  // The version is written out in full, so this line has to move along with the program's version.
  EXPECT_EQ(shell::DesktopTvHelpBarViewModel::version().toStdString(), "v300.2.179+3257");
}

// The help bar's menu button slides the rail in and out.
TEST_F(MainShellTest, TheHelpBarsMenuButtonTogglesTheRail) {
  MainShellViewModel model(*container);
  auto* shell = showPage("qrc:/Tarvio/Shell/MainShell.qml",
                         {{"model", QVariant::fromValue(&model)}}, 1280, 720);
  ASSERT_NE(shell, nullptr) << loadError.toStdString();
  // The button's place is only final once the page has been laid out, so two frames are awaited
  // before its centre is computed.
  ASSERT_TRUE(tarvio::test::waitForFrames(window, 2));
  auto* button = shell->findChild<QQuickItem*>("helpMenuButton");
  ASSERT_NE(button, nullptr);
  // Computed anew for each click, since the rail pushes the page and the button aside; a position
  // kept from the first click could miss.
  auto centre = [button] {
    return button->mapToScene({button->width() / 2, button->height() / 2}).toPoint();
  };
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre());
  EXPECT_TRUE(model.sidebarShown());
  ASSERT_TRUE(tarvio::test::waitForFrames(window, 2));  // the page moved aside: so did the bar
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre());
  EXPECT_FALSE(model.sidebarShown());
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

}  // namespace

namespace {

// While it lives the shell answers the navigation hooks, keeps the screen on when wide, and its
// gate slot drops a VOD prefetch for another player; once gone the hooks are empty and the
// browse wake is off (the radio's slot is the running program's, see the app entry).
TEST_F(MainShellTest, HooksScreenWakeAndTheStopSlotsOfOtherPlayers) {
  auto c = std::make_unique<support::state::ProviderContainer>(overrides());
  ASSERT_TRUE(enterShell(*c));
  c->read(frame::appRouterProvider)->go("/home");
  // Fetched before the block and used after it: the service must still be there to show that the
  // wake ended with the model.
  const auto wake = c->read(frame::screenWakeServiceProvider);
  {
    MainShellViewModel model(*c);
    model.setWidth(1280);
    // The hooks are static functions that can be called without a reference to the model; while
    // the model lives they answer from it.
    EXPECT_TRUE(ui::TvShellHooks::isWideLayout());
    EXPECT_TRUE(wake->browseAwake());
    ui::TvShellHooks::toggleDesktopSidebar();
    EXPECT_TRUE(model.sidebarShown());
    ui::TvShellHooks::toggleDesktopSidebar();
    EXPECT_FALSE(model.sidebarShown());
    c->read(frame::appRouterProvider)->go("/movies");
    ui::TvShellHooks::goHome();
    EXPECT_EQ(model.location(), "/home");

    // One pixel below the wide bound and then exactly on it; the screen wake follows in both
    // directions.
    model.setWidth(719);
    EXPECT_FALSE(ui::TvShellHooks::isWideLayout());
    EXPECT_FALSE(wake->browseAwake());
    model.setWidth(720);
    EXPECT_TRUE(wake->browseAwake());

    auto& prefetch = playback::VodPlaybackPrefetchService::instance();
    prefetch.setPending({.streamId = 3});
    support::blockingWait(
        playback::GlobalPlaybackGate::instance().stopAll(playback::ActivePlayerKind::live));
    EXPECT_FALSE(prefetch.pending());
  }
  // With the model gone the hook answers false instead of reaching into it.
  EXPECT_FALSE(ui::TvShellHooks::isWideLayout());
  EXPECT_FALSE(wake->browseAwake());
}

}  // namespace
