/*
 * Checks the quick-settings button and its sheet at three levels: the view model's answers for a
 * width and path, the static entry list for a width, and the QML layer worked by key events. The
 * first two need no window. The last signs in, puts the router on /home and gives the layer a
 * model on the same container, so a choice made in the sheet can be read back as the router's
 * location.
 */
#include "shell/settings_quick_access_view_model.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/shell/shell_test_fixture.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"

using namespace tarvio;
using shell::SettingsQuickAccessViewModel;

namespace {

TEST(SettingsQuickAccess, TheButtonShowsOnlyOnNarrowBrowsePages) {
  struct Case {
    double width;
    const char* path;
    bool shown;
  };
  // The two sides of the breakpoint come first: on /home the button shows at 719 and is gone at
  // exactly 720. The rows at 600 keep the window narrow, so there the path alone decides.
  const Case cases[] = {
      {719, "/home", true}, {720, "/home", false},    {1280, "/home", false},
      {600, "/", false},    {600, "/player", false},  {600, "/vod-player", false},
      {600, "/live", true}, {600, "/settings", true},
  };
  support::state::ProviderContainer container;
  SettingsQuickAccessViewModel model(container);
  for (const auto& row : cases) {
    model.setWidth(row.width);
    model.setPath(row.path);
    EXPECT_EQ(model.buttonShown(), row.shown) << row.width << " " << row.path;
  }
  // The key carries the current path, here the one the last row left in the model, so a new last
  // row changes this expectation.
  EXPECT_EQ(model.buttonKey().toStdString(), "settings_fab_/settings");
}

TEST(SettingsQuickAccess, ThirteenEntriesOnNarrowWindowsTheMobileOneOnlyThere) {
  const auto narrow = SettingsQuickAccessViewModel::entriesFor(data::AppUiLanguage::romanian, 600);
  const auto wide = SettingsQuickAccessViewModel::entriesFor(data::AppUiLanguage::romanian, 720);
  ASSERT_EQ(narrow.size(), 13u);
  ASSERT_EQ(wide.size(), 12u);
  EXPECT_EQ(narrow[2].location, "/settings?section=mobile");
  // The key test below counts on this index when it steps down to the diagnostics entry.
  EXPECT_EQ(narrow[11].location, "/diagnostics");
  EXPECT_EQ(narrow[12].location, "/settings?section=cache");
  for (const auto& e : wide) EXPECT_NE(e.location, "/settings?section=mobile");
}

class SettingsQuickAccessTest : public ::testing::Test, public shell::test::ShellFixture {};

// QTest cannot type keys without a character (it asserts on them): the remote's Settings key.
void pressSettings(QWindow& window) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Settings, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Settings, Qt::NoModifier);
  // sendEvent delivers before it returns, so callers can check the sheet on their next line.
  QCoreApplication::sendEvent(&window, &press);
  QCoreApplication::sendEvent(&window, &release);
}

// Offscreen with keys: the Settings key opens the sheet with the focus on its first entry, Down
// moves, OK closes it and goes; Back closes it and leaves the location.
TEST_F(SettingsQuickAccessTest, TheSheetDrivenByKeys) {
  auto c = makeContainer();
  ASSERT_TRUE(enterShell(*c));
  auto router = c->read(frame::appRouterProvider);
  router->go("/home");
  SettingsQuickAccessViewModel model(*c);
  auto* layer = showPage("qrc:/Tarvio/Shell/SettingsQuickAccessLayer.qml",
                         {{"model", QVariant::fromValue(&model)}, {"path", "/home"}}, 600, 800);
  ASSERT_NE(layer, nullptr) << loadError.toStdString();
  ASSERT_TRUE(model.buttonShown());

  pressSettings(window);
  ASSERT_TRUE(layer->property("sheetOpen").toBool());
  auto* list = layer->findChild<QQuickItem*>("quickSettingsList");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->hasActiveFocus());
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(layer->property("sheetOpen").toBool());
  EXPECT_EQ(router->location(), "/home");

  pressSettings(window);
  // The reopened sheet starts at index 0 again, so eleven steps end on 11, which is /diagnostics
  // in the narrow list of a 600 px window.
  for (int i = 0; i < 11; ++i) QTest::keyClick(&window, Qt::Key_Down);
  EXPECT_EQ(list->property("currentIndex").toInt(), 11);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_FALSE(layer->property("sheetOpen").toBool());
  EXPECT_EQ(router->location(), "/diagnostics");
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
  // The sheet's route controls started the backend selector: its probe ends with the container.
  closePage();
  EXPECT_TRUE(endAndSettle(c));
}

}  // namespace
