/*
 * Tests the title bar's view model directly and then through its QML. The fixture ties one
 * provider container to a desktop wrapper around the test window; language and location are
 * changed through the container, and the model's chips are read again after each change. Clicks
 * and calls are judged by their effects: the router's location and the number of close requests
 * that reach the listener.
 */
#include "shell/desktop_window_title_bar_view_model.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/shell/shell_test_fixture.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "frame/window/quick_desktop_window.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"

using namespace tarvio;
using shell::DesktopWindowTitleBarViewModel;

namespace {

// Repeater delegates are not QObject children of the bar: walks the item tree instead.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  // Depth first, the item itself before its children; the first match wins and null means no item
  // has the name.
  if (item->objectName() == name) return item;
  for (auto* child : item->childItems()) {
    if (auto* found = findItem(child, name)) return found;
  }
  return nullptr;
}

class DesktopWindowTitleBarTest : public ::testing::Test, public shell::test::ShellFixture {
 protected:
  // The window comes from the ShellFixture base, so it is built before the desktop wrapper that
  // takes its address and destroyed after it.
  DesktopWindowTitleBarTest() : container(makeContainer()), desktop(&window) {
    window.resize(1280, 720);
  }
  void setLanguage(data::AppUiLanguage language) {
    // Blocks until the change is done, so chips read afterwards are in the new language.
    support::blockingWait(
        container->notifier(frame::appPreferencesProvider).setUiLanguage(language));
  }
  static QStringList labels(const std::vector<shell::DesktopTitleChip>& chips) {
    QStringList out;
    for (const auto& chip : chips) out << chip.label;
    return out;
  }
  // Gives the path of the first active chip, or an empty string when none is active, which is what
  // the "/home" row expects.
  static QString active(const std::vector<shell::DesktopTitleChip>& chips) {
    for (const auto& chip : chips) {
      if (chip.active) return chip.path;
    }
    return {};
  }

  std::unique_ptr<support::state::ProviderContainer> container;
  frame::QuickDesktopWindow desktop;
};

TEST_F(DesktopWindowTitleBarTest, ChipsByLanguage) {
  // One model serves all three languages, so labels fixed at construction would fail from the
  // second differing row on.
  DesktopWindowTitleBarViewModel model(*container, &desktop);
  struct Case {
    data::AppUiLanguage language;
    QStringList labels;
  };
  const Case cases[] = {
      {data::AppUiLanguage::romanian, {"Live", "Filme", "Seriale", "Radio", "Arhiva TV"}},
      {data::AppUiLanguage::english, {"Live", "Movies", "Series", "Radio", "Replay TV"}},
      {data::AppUiLanguage::spanish, {"Live", "Películas", "Series", "Radio", "TV a la carta"}},
  };
  for (const auto& row : cases) {
    setLanguage(row.language);
    EXPECT_EQ(labels(model.chips()), row.labels);
  }
  EXPECT_EQ(model.title(), "Tarvio Pro");
}

// A chip is active while the location begins with its path (detail pages too); a click goes.
TEST_F(DesktopWindowTitleBarTest, TheChipOfTheLocationIsActiveAndAClickNavigates) {
  ASSERT_TRUE(enterShell(*container));
  DesktopWindowTitleBarViewModel model(*container, &desktop);
  auto router = container->read(frame::appRouterProvider);
  struct Case {
    const char* location;
    const char* active;
  };
  const Case cases[] = {
      {"/movies/12", "/movies"}, {"/replay", "/replay"}, {"/home", ""}, {"/series", "/series"}};
  for (const auto& row : cases) {
    router->go(row.location);
    // Confirms that the router stayed at the requested place before the chips are judged; a
    // redirect would make the next check meaningless.
    ASSERT_EQ(router->location(), row.location);
    EXPECT_EQ(active(model.chips()).toStdString(), row.active) << row.location;
  }
  model.go("/radio");
  EXPECT_EQ(router->location(), "/radio");
}

TEST_F(DesktopWindowTitleBarTest, CloseRunsTheWindowsCloseRequest) {
  int asked = 0;
  desktop.setCloseRequestListener([&asked] { ++asked; });
  window.show();
  DesktopWindowTitleBarViewModel model(*container, &desktop);
  model.close();
  // Lets a close request that travels through the event queue arrive before the count is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(model.maximized());
}

// The bar in its QML: a click on a chip navigates, a click on the close button asks to close.
TEST_F(DesktopWindowTitleBarTest, TheBarsChipsAndCloseButtonAnswerClicks) {
  ASSERT_TRUE(enterShell(*container));
  int asked = 0;
  desktop.setCloseRequestListener([&asked] { ++asked; });
  DesktopWindowTitleBarViewModel model(*container, &desktop);
  // The bar receives a pointer to this model, so its clicks act on the same container and desktop
  // that the test inspects.
  auto* bar = showPage("qrc:/Tarvio/Shell/DesktopWindowTitleBar.qml",
                       {{"model", QVariant::fromValue(&model)}}, 1280, 720);
  ASSERT_NE(bar, nullptr) << loadError.toStdString();
  bar->setHeight(36);
  // Waits for frames at the new height, so that the chips are laid out before their positions are
  // used for clicks.
  ASSERT_TRUE(tarvio::test::waitForFrames(window, 2));
  EXPECT_EQ(bar->height(), 36);

  // A chip's object name is "titleChip_" followed by its path.
  auto* chip = findItem(bar, "titleChip_/series");
  ASSERT_NE(chip, nullptr);
  // The centre is computed in the chip's own coordinates and mapped to the scene, because
  // mouseClick expects a position in the window.
  const QPointF centre = chip->mapToScene({chip->width() / 2, chip->height() / 2});
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
  EXPECT_EQ(container->read(frame::appRouterProvider)->location(), "/series");
  // The location changes at once, but the bar needs a frame to catch up; the earlier chip pointer
  // must not be used past this point.
  ASSERT_TRUE(tarvio::test::waitForFrames(window, 1));
  chip = findItem(bar, "titleChip_/series");  // the chips were made anew
  ASSERT_NE(chip, nullptr);
  EXPECT_TRUE(chip->property("active").toBool());

  auto* close = findItem(bar, "titleButton_close");
  ASSERT_NE(close, nullptr);
  const QPointF at = close->mapToScene({close->width() / 2, close->height() / 2});
  QTest::mouseClick(&window, Qt::LeftButton, {}, at.toPoint());
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1);
  // Checked last, so warnings raised by the clicks and the rebuilt chips count as well as those
  // from loading.
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

}  // namespace
