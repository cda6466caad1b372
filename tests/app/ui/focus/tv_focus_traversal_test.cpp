/*
 * Tests focus movement at three levels: choosing a target item in a scene, moving focus by real
 * key events in a window, and picking among bare rectangles. The first level needs neither a
 * window nor active focus, because the starting item is passed in. The second shows the link to
 * key handling: an arrow that the focused item leaves unhandled becomes a move, and the event
 * counts as accepted only if something used it.
 */
#include "ui/focus/tv_focus_traversal.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"
#include "ui/focus/directional_focus_picker.h"
#include "ui/focus/tv_traversal_root.h"

namespace tarvio::ui {
namespace {

// Scenes side by side far apart; every box is 100 x 50 unless sized, 20 apart.
constexpr char kScenes[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  component Box: Rectangle { width: 100; height: 50; activeFocusOnTab: true }
  Item {
    objectName: "row"
    Box { objectName: "a"; x: 0 }
    Box { objectName: "b"; x: 120 }
    Box { objectName: "c"; x: 240 }
  }
  Item {
    objectName: "grid"
    Box { objectName: "g0"; x: 0; y: 0; height: 100 }
    Box { objectName: "g1"; x: 120; y: 0; height: 100 }
    Box { objectName: "g2"; x: 240; y: 0; height: 100 }
    Box { objectName: "g3"; x: 0; y: 120; height: 100 }
    Box { objectName: "g5"; x: 240; y: 120; height: 100 }
    Box { objectName: "g6"; x: 0; y: 240; height: 100 }
  }
  Item {
    objectName: "lshape"
    Box { objectName: "side"; x: 0; y: 0; height: 220 }
    Box { objectName: "r1"; x: 120; y: 0; height: 100 }
    Box { objectName: "r2"; x: 120; y: 120; height: 100 }
    Box { objectName: "under"; x: 120; y: 240; height: 60 }
  }
  Item {
    objectName: "blocked"
    Box { objectName: "p"; x: 0 }
    Box { objectName: "disabled"; x: 120; enabled: false }
    Box { objectName: "skipped"; x: 240; TvFocusTraversal.skipTraversal: true }
    Box { objectName: "hidden"; x: 360; visible: false }
    Box { objectName: "notFocusable"; x: 480; activeFocusOnTab: false }
    Box { objectName: "q"; x: 600 }
  }
  Item {
    objectName: "excluded"
    Box { objectName: "e0"; x: 0 }
    Item { x: 120; TvFocusTraversal.excluded: true; Box { objectName: "inside" } }
    Box { objectName: "e2"; x: 240 }
  }
  Item {
    objectName: "modal"
    Box { objectName: "outside"; x: 0 }
    Box { objectName: "below"; x: 120; y: 200 }
    Item {
      x: 120
      TvFocusTraversal.modal: true
      Box { objectName: "m1"; x: 0 }
      Box { objectName: "m2"; x: 120 }
    }
    Item {
      x: 120; y: 100
      TvFocusTraversal.group: true
      Box { objectName: "n1"; x: 0 }
    }
  }
  Row {
    objectName: "rtl"
    spacing: 20
    LayoutMirroring.enabled: true
    Box { objectName: "ra" }
    Box { objectName: "rb" }
    Box { objectName: "rc" }
  }
}
)";

// The scenes share one component, but each case hands target() the item of its own scene, which
// limits the search to the boxes inside it.
TEST(TvFocusTraversal, ScenesAndKeysToTheItemFocused) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  QQmlComponent component(engine.get());
  component.setData(kScenes, QUrl(QStringLiteral("qrc:/traversal_scenes.qml")));
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  // Names are unique across the scenes, so a search from the common root finds the right box.
  const auto item = [&](const char* name) {
    auto* found = root->findChild<QQuickItem*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  };

  // kept separates two kinds of no move. From m1, Left finds nothing although outside lies at the
  // same height, and kept is true because the modal group holds the key. From the last box in a
  // row, Right also finds nothing, but kept stays false. rightToLeft turns the reading order
  // round: the mirrored row puts ra at x 240, rb at 120 and rc at 0, so the first item is ra with
  // the flag and rc without it.
  struct Case {
    const char* scene;
    const char* from;  // "" = nothing focused
    TvKey key;
    const char* expected;  // "" = no move
    bool kept = false;
    bool rightToLeft = false;
  };
  // Below g1, which spans x 120 to 220, there is a gap. g3 ends at 100 and g5 starts at 240, both
  // 20 away, so reading order decides for g3. In the L shape, side spans y 0 to 220 and has r1 and
  // r2 both 20 to its right, so r1 wins in the same way. under lies outside the column of side but
  // is the one box below it, so Down still reaches it.
  const Case cases[] = {
      {"row", "a", TvKey::arrowRight, "b"},
      {"row", "b", TvKey::arrowLeft, "a"},
      {"row", "c", TvKey::arrowRight, ""},  // no wrap
      {"row", "a", TvKey::arrowLeft, ""},
      {"row", "a", TvKey::arrowDown, ""},
      {"row", "a", TvKey::select, ""},
      {"row", "", TvKey::arrowDown, "a"},  // nothing focused: the first
      {"grid", "", TvKey::arrowRight, "g0"},
      {"grid", "g1", TvKey::arrowDown, "g3"},  // a gap below: the nearest, then reading order
      {"grid", "g2", TvKey::arrowDown, "g5"},
      {"grid", "g5", TvKey::arrowLeft, "g3"},  // across the gap
      {"grid", "g3", TvKey::arrowRight, "g5"},
      {"grid", "g5", TvKey::arrowDown, "g6"},  // the short last row
      {"grid", "g6", TvKey::arrowUp, "g3"},
      {"grid", "g6", TvKey::arrowDown, ""},
      {"grid", "g0", TvKey::arrowUp, ""},
      {"lshape", "r2", TvKey::arrowLeft, "side"},
      {"lshape", "r1", TvKey::arrowLeft, "side"},
      {"lshape", "side", TvKey::arrowRight, "r1"},  // equal distance: reading order
      {"lshape", "under", TvKey::arrowUp, "r2"},
      {"lshape", "side", TvKey::arrowDown, "under"},
      {"lshape", "r1", TvKey::arrowDown, "r2"},
      {"blocked", "p", TvKey::arrowRight, "q"},  // disabled, skipped, hidden, not focusable
      {"blocked", "q", TvKey::arrowLeft, "p"},
      {"excluded", "e0", TvKey::arrowRight, "e2"},
      {"excluded", "e2", TvKey::arrowLeft, "e0"},
      {"modal", "m1", TvKey::arrowRight, "m2"},
      {"modal", "m2", TvKey::arrowRight, "", true},  // a modal group keeps the key
      {"modal", "m1", TvKey::arrowLeft, "", true},
      {"modal", "m1", TvKey::arrowDown, "", true},
      {"modal", "n1", TvKey::arrowDown, "below"},  // an ordinary group hands on
      {"modal", "n1", TvKey::arrowLeft, "outside"},
      {"rtl", "", TvKey::arrowDown, "ra", false, true},  // the first from the right
      {"rtl", "ra", TvKey::arrowLeft, "rb", false, true},
      {"rtl", "ra", TvKey::arrowRight, "", false, true},
      {"rtl", "", TvKey::arrowDown, "rc", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scene << ": " << (*c.from ? c.from : "nothing") << " "
                                      << tvKeyName(c.key).toStdString());
    // An empty name becomes a null starting item, which asks for the first item of the scene
    // whichever arrow is pressed.
    QQuickItem* from = *c.from ? item(c.from) : nullptr;
    // Fresh for each case, so that a true from a modal case cannot carry over into the next.
    bool kept = false;
    QQuickItem* to = TvFocusTraversal::target(item(c.scene), from, c.key, c.rightToLeft, &kept);
    // A null target is turned into an empty string, to match the table's mark for no move.
    EXPECT_EQ(to != nullptr ? to->objectName().toStdString() : std::string(), c.expected);
    EXPECT_EQ(kept, c.kept);
  }
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

// The right box handles Up itself and counts it, so one scene covers an arrow that moves focus,
// one that finds no target and one that is used up before the traversal root sees it.
TEST(TvFocusTraversal, UnhandledArrowKeysMoveFocusInAWindow) {
  test::WarningCollector warnings;
  auto engine = test::makeQmlEngine();
  warnings.watch(*engine);
  QQmlComponent component(engine.get());
  component.setData(R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  width: 400; height: 200
  Rectangle { objectName: "left"; width: 100; height: 50; activeFocusOnTab: true; focus: true }
  Rectangle {
    objectName: "right"; x: 150; width: 100; height: 50; activeFocusOnTab: true
    property int handled: 0
    Keys.onUpPressed: handled++
  }
}
)",
                    QUrl(QStringLiteral("qrc:/traversal_window.qml")));
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto window = test::makeBlackWindow(400, 200);
  auto* rootItem = qobject_cast<QQuickItem*>(root.get());
  rootItem->setParentItem(window->contentItem());
  window->requestActivate();
  rootItem->forceActiveFocus();
  auto* left = root->findChild<QQuickItem*>(QStringLiteral("left"));
  auto* right = root->findChild<QQuickItem*>(QStringLiteral("right"));
  left->forceActiveFocus();
  // The presses below go to whichever item has active focus, so the results mean nothing unless
  // the left box starts with it.
  ASSERT_TRUE(left->hasActiveFocus());

  // sendEvent() delivers the key before it returns, so focus can be checked right after. The
  // result tells whether anything took the key, by a move or by a handler of its own.
  const auto send = [&](int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &press);
    return press.isAccepted();
  };
  EXPECT_TRUE(send(Qt::Key_Right));
  EXPECT_TRUE(right->hasActiveFocus());
  // The right box is the last one in this direction. The event must stay unaccepted so that code
  // outside the root can still use the arrow.
  EXPECT_FALSE(send(Qt::Key_Right)) << "nothing beyond: the key goes on";
  // Keys.onUpPressed accepts the event by default, so the press counts as taken although the focus
  // stays where it is.
  EXPECT_TRUE(send(Qt::Key_Up));
  EXPECT_EQ(right->property("handled").toInt(), 1) << "a handled key is not a move";
  EXPECT_TRUE(right->hasActiveFocus());
  EXPECT_TRUE(send(Qt::Key_Left));
  EXPECT_TRUE(left->hasActiveFocus());
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

TEST(DirectionalFocusPicker, BeamBeforeDistance) {
  // A near item out of the beam loses to a farther one in it.
  const std::vector<QRectF> candidates = {QRectF(110, 60, 50, 50), QRectF(300, 0, 50, 50)};
  // The start spans y 0 to 50. Candidate 0 is only 10 to the right but begins at y 60, outside
  // that band. Candidate 1 is 200 away but spans the same y 0 to 50, so its index, 1, is returned.
  EXPECT_EQ(
      DirectionalFocusPicker::pick(QRectF(0, 0, 100, 50), TvKey::arrowRight, candidates, false), 1);
  EXPECT_EQ(DirectionalFocusPicker::pick(QRectF(0, 0, 100, 50), TvKey::arrowRight, {}, false),
            std::nullopt);
  // With no candidates there is no valid index, so both functions return an empty optional rather
  // than 0.
  EXPECT_EQ(DirectionalFocusPicker::first({}, false), std::nullopt);
}

}  // namespace
}  // namespace tarvio::ui
