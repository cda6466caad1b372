// The classic home's destination cards driven by keys offscreen, on the frame's container.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/sports/sport_home_providers.h"
#include "frame/startup/startup_providers.h"
#include "home/home_premium_nav_view_model.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_shell_scope.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using home::HomePremiumNavViewModel;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;

namespace {

// A plain focusable item takes the place of the first lane below the cards. The nav reaches it
// only through the focusFirstStrip function given here.
constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Frame
import Tarvio.Home
Item {
    id: root
    property ServiceScope services
    property alias nav: nav
    HomePremiumNav {
        id: nav
        objectName: "nav"
        services: root.services
        width: parent.width
        focusFirstStrip: function() { lane.forceActiveFocus() }
    }
    Item { id: lane; objectName: "firstLane"; y: 400; width: 100; height: 40; activeFocusOnTab: true }
}
)";

// Holds one scene at a time with the nav's model and a count of the requests for the rail. A test
// may call show again for another container or width, and the earlier scene is then replaced.
class HomePremiumNavTest : public ::testing::Test, public frame::test::FrameFixture {
 protected:
  // The nav on a window of that width, its model on the container.
  bool show(support::state::ProviderContainer& c, int width) {
    scene.reset();  // one scene (and one warning collector) at a time
    // The old scene is gone by now, so the scope it was given can be replaced.
    scope = std::make_unique<frame::ServiceScope>(c);
    scene = std::make_unique<QmlScene>(kScene, width, 500, frame::test::servicesOf(*scope));
    // On a failed load the scene object is kept, so the caller can still print its error.
    if (!scene->root()) return false;
    // The test makes the model itself and puts it into the nav, so it can read the same object
    // that the cards show.
    model = std::make_unique<HomePremiumNavViewModel>(c);
    nav = scene->root()->findChild<QQuickItem*>("nav");
    nav->setProperty("model", QVariant::fromValue(model.get()));
    // The first callback counts each request to move to the rail, and the second does nothing. No
    // real rail is needed.
    ui::TvShellScope::install(scene->root(),
                              ui::TvShellController([this] { ++railRequests; }, [] {}));
    return tarvio::test::waitForFrames(scene->window(), 2);
  }
  // Items a Repeater made hang in the item tree only.
  static QQuickItem* named(QQuickItem* item, const QString& name) {
    if (!item || item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
      if (QQuickItem* found = named(child, name)) return found;
    }
    return nullptr;
  }
  // The cards are numbered from 0 and Sport is 5. An absent item gives "missing" and not an empty
  // string, so a test that expects no subtitle cannot pass just because the card was not found.
  QString subtitleOfSport() const {
    auto* text = named(scene->root(), QStringLiteral("homeNavSubtitle5"));
    return text ? text->property("text").toString() : QStringLiteral("missing");
  }

  // Members are destroyed from the bottom up: first the model, then the scene, then the scope the
  // scene was given.
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<QmlScene> scene;
  std::unique_ptr<HomePremiumNavViewModel> model;
  QQuickItem* nav = nullptr;
  int railRequests = 0;
};

TEST_F(HomePremiumNavTest, ArrowsWalkTheGridTheEdgesLeadToTheRailAndTheFirstLane) {
  auto c = makeContainer();
  ASSERT_TRUE(show(*c, 1280)) << scene->error().toStdString();
  auto& window = scene->window();
  QMetaObject::invokeMethod(nav, "focusPrimary");
  ASSERT_EQ(activeFocusName(window), "homeNav0");  // Live TV

  struct Step {
    int key;
    const char* focus;
    int rail;
  };
  // The cards lie in two rows of three, 0 to 2 above 3 to 5, so Down adds 3 and Up takes 3 away:
  // from Movies, 1, Down leads to 4. The rail value is a running total, so it stays at 1 after the
  // first request until Left on Radio makes it 2.
  const Step steps[] = {
      {Qt::Key_Right, "homeNav1", 0},  // Movies
      {Qt::Key_Down, "homeNav4", 0},   // Movies Down: Replay TV
      {Qt::Key_Right, "homeNav5", 0},  // Sport
      {Qt::Key_Right, "homeNav5", 0},  // Sport Right stays
      {Qt::Key_Up, "homeNav2", 0},     // Series
      {Qt::Key_Right, "homeNav2", 0},  // Series Right stays
      {Qt::Key_Up, "homeNav2", 0},     // the top row's Up stays
      {Qt::Key_Left, "homeNav1", 0},  {Qt::Key_Left, "homeNav0", 0},
      {Qt::Key_Left, "homeNav0", 1},                                  // Live TV Left: the rail
      {Qt::Key_Up, "homeNav0", 1},    {Qt::Key_Down, "homeNav3", 1},  // Radio
      {Qt::Key_Left, "homeNav3", 2},                                  // Radio Left: the rail
      {Qt::Key_5, "homeNav3", 2},                                     // digits are not the cards'
      {Qt::Key_Down, "firstLane", 2},  // the lower row's Down: the first lane
  };
  for (const Step& step : steps) {
    pressKey(window, step.key);
    EXPECT_EQ(activeFocusName(window).toStdString(), step.focus) << step.key;
    // Checked after each key, so a request for the rail from the wrong card shows at the step that
    // made it.
    EXPECT_EQ(railRequests, step.rail) << step.key;
  }
  // Up from above the topmost lane comes back to Replay TV.
  QMetaObject::invokeMethod(nav, "focusNavEntryFromContent");
  EXPECT_EQ(activeFocusName(window), "homeNav4");
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
}

TEST_F(HomePremiumNavTest, ARepeatedArrowIsNotTheGridsAndOkOpensTheDestination) {
  auto c = makeContainer();
  // Signed in with both start-up gates open, so the router reaches the shell's pages.
  ASSERT_TRUE(support::blockingWait(
      c->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
  frame::markContentCacheReady(*c);
  frame::markSplashExitReady(*c);
  ASSERT_TRUE(show(*c, 1280)) << scene->error().toStdString();
  auto& window = scene->window();
  QMetaObject::invokeMethod(nav, "focusPrimary");
  // The last argument marks the press as an automatic repeat. It is sent by hand so that the test
  // can ask the event afterwards whether it was accepted.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&window, &repeat);
  EXPECT_EQ(activeFocusName(window), "homeNav0");
  // The repeat must stay unaccepted as well as leave the focus alone, so that others may still
  // handle it.
  EXPECT_FALSE(repeat.isAccepted());
  // From Live TV, 0, Down leads to Radio, 3, and Right to Replay TV, 4, which Return then opens.
  pressKey(window, Qt::Key_Down);
  pressKey(window, Qt::Key_Right);
  ASSERT_EQ(activeFocusName(window), "homeNav4");
  pressKey(window, Qt::Key_Return);
  EXPECT_EQ(c->read(frame::appRouterProvider)->location(), "/replay");
}

TEST_F(HomePremiumNavTest, ANarrowWindowLeavesTheArrowsToTheFocusTraversal) {
  auto c = makeContainer();
  ASSERT_TRUE(show(*c, 600)) << scene->error().toStdString();
  // At a width of 600 the model turns the grid's own arrow handling off, while the other tests use
  // 1280 and have it on.
  EXPECT_FALSE(model->tvNav());
  QMetaObject::invokeMethod(nav, "focusPrimary");
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QCoreApplication::sendEvent(&scene->window(), &right);
  // With the grid's handling off, Right neither asks for the rail nor moves the focus from the
  // first card.
  EXPECT_EQ(railRequests, 0);
  EXPECT_EQ(activeFocusName(scene->window()), "homeNav0");
}

TEST_F(HomePremiumNavTest, TheSportCardSaysWhatPlays) {
  const ui::AppStrings ro;
  const frame::SportHomeLivePreview match{"Rapid", "Dinamo", QStringLiteral("63'"), "Sport 1"};
  struct Case {
    std::optional<frame::SportHomeLivePreview> preview;
    int worldCup;
    QString subtitle;
  };
  // A count of 0 gives no text, 1 gives a text without a number and 2 gives one with it. A live
  // match wins over the count, even at 3. Its text takes the values in another order than the
  // preview's fields: "Dinamo" and the channel come before "Rapid" and the minute.
  const Case cases[] = {
      {std::nullopt, 0, QString()},
      {std::nullopt, 1, ro.sportHomeWorldCupLive()},
      {std::nullopt, 2, ro.sportHomeWorldCupLiveCount(2)},
      {match, 3, ro.sportHomeLiveOnTv("Dinamo", "Sport 1", "Rapid", QStringLiteral("63'"))},
  };
  for (const Case& k : cases) {
    // Both providers are replaced by coroutines that return the row's values, so no real sports
    // data is involved. The values are copied into the lambdas.
    auto c = std::make_unique<support::state::ProviderContainer>(overrides({
        frame::sportHomeLivePreviewProvider.overrideWith(
            [p = k.preview](support::state::Ref&)
                -> QCoro::Task<std::optional<frame::SportHomeLivePreview>> { co_return p; }),
        frame::sportHomeWorldCupLiveProvider.overrideWith(
            [n = k.worldCup](support::state::Ref&) -> QCoro::Task<int> { co_return n; }),
    }));
    // Both values are awaited before the scene is made, so the card is not read while they still
    // load.
    support::blockingWait(c->future(frame::sportHomeLivePreviewProvider));
    support::blockingWait(c->future(frame::sportHomeWorldCupLiveProvider));
    ASSERT_TRUE(show(*c, 1280)) << scene->error().toStdString();
    // The model's text and the text the card draws are checked separately, so a broken binding
    // between them would show.
    EXPECT_EQ(model->sportSubtitle(), k.subtitle) << k.worldCup;
    EXPECT_EQ(subtitleOfSport(), k.subtitle) << k.worldCup;
  }
  // Until the sports hub publishes, the card says nothing.
  auto plain = makeContainer();
  // Only the World Cup count is awaited here, and the preview is left as it stands.
  support::blockingWait(plain->future(frame::sportHomeWorldCupLiveProvider));
  ASSERT_TRUE(show(*plain, 1280));
  EXPECT_EQ(subtitleOfSport(), QString());
}

}  // namespace
