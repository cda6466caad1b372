/*
 * Checks how a focusable item answers to focus, keys, taps and ring strength, and how the ring
 * painter picks its values and draws. The fixture loads one scene into a window, and the tests
 * send input events to that window instead of calling handlers, so keys go to whichever item holds
 * focus. Ring strength and fast scrolling are settings shared by the process, so the fixture sets
 * them before and after each test. The painter test needs no scene: it paints into images and
 * reads single pixels.
 */
#include "ui/controls/tv_focusable.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"
#include "ui/focus/tv_focus_ring_painter.h"
#include "ui/focus/tv_focus_traversal.h"
#include "ui/theme/app_theme.h"
#include "ui/ui_preferences.h"

namespace tarvio::ui {
namespace {

// Counters tell who took a key: items count their own presses, and the root counts Return presses
// that nothing below it accepted. focusedWhenTold compares the signal's argument with the property
// at the moment of the signal, so it is true only if the item updated itself first. The far item
// starts at 1500 in a list 200 high, out of view until something scrolls to it.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  width: 800; height: 600
  AppPaletteScope.themeId: "dark_blue"
  property int parentKeys: 0
  Keys.onReturnPressed: parentKeys++
  TvFocusable {
    objectName: "plain"; width: 200; height: 100
    property int presses: 0
    property bool focusedWhenTold: false
    onPressed: presses++
    onFocusChange: (focused) => focusedWhenTold = (focused === this.focused)
  }
  TvFocusable {
    objectName: "override"; x: 220; width: 200; height: 100
    focusedOverride: false
    property int presses: 0
    onPressed: presses++
  }
  TvFocusable {
    objectName: "disabled"; y: 120; width: 200; height: 100
    enabled: false
    property int presses: 0
    onPressed: presses++
  }
  TvFocusable {
    objectName: "callerKeys"; x: 220; y: 120; width: 200; height: 100
    property int presses: 0
    onPressed: presses++
    Keys.onReturnPressed: (event) => event.accepted = true
  }
  TvFocusable { objectName: "noHandler"; x: 440; y: 120; width: 200; height: 100 }
  TvFocusable {
    objectName: "coloured"; y: 240; width: 100; height: 50
    focusColor: "#ff00ff00"; subtleRing: true; subtleRadius: 8
  }
  TvFocusable { objectName: "skipped"; x: 120; y: 240; width: 100; height: 50; skipTraversal: true }
  Item {
    AppPaletteScope.themeId: "dark_premium"
    AppPaletteScope.scaffoldColor: "transparent"
    TvFocusable { objectName: "cosmic"; x: 240; y: 240; width: 100; height: 50 }
  }
  Flickable {
    objectName: "list"; y: 300; width: 200; height: 200
    contentHeight: 2000
    TvFocusable { objectName: "far"; y: 1500; width: 200; height: 100; ensureVisibleOnFocus: true }
  }
}
)";

class TvFocusableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the scene is created, so items start from these values whatever an earlier test
    // left behind.
    UiPreferences::instance()->setFocusHighlight(data::FocusHighlight::normal);
    UiPreferences::instance()->setFastScrollEnabled(false);
    m_warnings.watch(*m_engine);
    QQmlComponent component(m_engine.get());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/focusable.qml")));
    m_root.reset(component.create());
    ASSERT_TRUE(m_root) << component.errorString().toStdString();
    qobject_cast<QQuickItem*>(m_root.get())->setParentItem(m_window->contentItem());
    ASSERT_TRUE(test::waitForFrames(*m_window, 1));
  }
  void TearDown() override {
    // A broken QML binding only logs a warning and would not fail a test by itself, so collected
    // warnings are turned into a failure here.
    EXPECT_TRUE(m_warnings.messages().isEmpty()) << m_warnings.messages().join(u'\n').toStdString();
    UiPreferences::instance()->setFocusHighlight(data::FocusHighlight::normal);
    UiPreferences::instance()->setFastScrollEnabled(false);
  }

  // Gives null when the name is unknown or belongs to another type; this is why the Flickable is
  // looked up as a QQuickItem instead.
  TvFocusable* item(const char* name) {
    return m_root->findChild<TvFocusable*>(QString::fromLatin1(name));
  }
  // Returns whether anything accepted the event. The window hands a key to the item with active
  // focus and then to its parents until one accepts it, so false means that the whole chain let it
  // pass. Set repeat to imitate a key being held down.
  bool send(QEvent::Type type, int key, bool repeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(m_window.get(), &event);
    return event.isAccepted();
  }
  // Sends a press and a release at the item's centre, for example (100, 50) for the item named
  // plain. The buttons argument is the state after the event, so it is empty on release.
  void tap(QQuickItem* at) {
    const QPointF centre = at->mapToScene(QPointF(at->width() / 2, at->height() / 2));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, centre, centre, at->mapToGlobal(centre), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(m_window.get(), &event);
    }
  }

  // Members are destroyed in reverse order: the scene goes first, then the window, then the
  // engine, and the collector last, so it outlives the engine it watches. Keep this order when
  // adding members.
  test::WarningCollector m_warnings;
  std::unique_ptr<QQmlEngine> m_engine = test::makeQmlEngine();
  std::unique_ptr<QQuickWindow> m_window = test::makeBlackWindow(800, 600);
  std::unique_ptr<QObject> m_root;
};

TEST_F(TvFocusableTest, RingByStrengthAndFocus) {
  TvFocusable* plain = item("plain");
  struct Case {
    data::FocusHighlight strength;
    double width, alpha, blur, spread;
  };
  const Case cases[] = {
      {data::FocusHighlight::normal, 3, 0.55, 18, 2},
      {data::FocusHighlight::strong, 5, 0.75, 26, 4},
      {data::FocusHighlight::extraStrong, 6, 0.95, 32, 6},
  };
  EXPECT_EQ(plain->borderWidth(), 0);
  EXPECT_EQ(plain->shadowAlpha(), 0) << "no shadow while not focused";
  plain->forceActiveFocus();
  ASSERT_TRUE(plain->isFocused());
  // The item already has focus, and no frame is awaited between the change and the checks, so a
  // new strength must reach a focused item at once.
  for (const Case& c : cases) {
    UiPreferences::instance()->setFocusHighlight(c.strength);
    EXPECT_EQ(plain->borderWidth(), c.width);
    EXPECT_EQ(plain->shadowAlpha(), c.alpha);
    EXPECT_EQ(plain->shadowBlur(), c.blur);
    EXPECT_EQ(plain->shadowSpread(), c.spread);
    EXPECT_EQ(plain->cornerRadius(), 12);
  }
  EXPECT_TRUE(plain->property("focusedWhenTold").toBool()) << "told after updating itself";
  item("noHandler")->forceActiveFocus();
  EXPECT_FALSE(plain->isFocused());
  EXPECT_EQ(plain->borderWidth(), 0);
  EXPECT_EQ(plain->shadowBlur(), 0);

  // The strength is still extraStrong from the loop, so a width of 2 instead of 6 shows that the
  // subtle ring has its own values.
  TvFocusable* coloured = item("coloured");
  coloured->forceActiveFocus();
  EXPECT_EQ(coloured->borderWidth(), 2) << "the subtle ring ignores the strength";
  EXPECT_EQ(coloured->cornerRadius(), 8);
  EXPECT_EQ(coloured->shadowAlpha(), 0.35);
  EXPECT_EQ(coloured->shadowBlur(), 6);
  EXPECT_EQ(coloured->ringColor().rgba(), 0xFF00FF00u);
  EXPECT_EQ(plain->ringColor().rgba(), 0xFF3B82F6u) << "the theme's primary colour";
  EXPECT_EQ(item("cosmic")->ringColor().rgba(), 0xFFF5A623u) << "amber under the cosmic shell";
}

TEST_F(TvFocusableTest, ActivationKeysAndTaps) {
  TvFocusable* plain = item("plain");
  plain->forceActiveFocus();
  // The count reaches 3 from Space, Return and Select; the repeated Space and the Right arrow add
  // nothing. The tap then makes it 4.
  EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Space));
  EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_Space, true)) << "a held key presses once";
  send(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(plain->property("presses").toInt(), 1);
  EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Return));
  EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Select));
  EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_Right)) << "arrows go on to traversal";
  EXPECT_EQ(plain->property("presses").toInt(), 3);
  tap(plain);
  EXPECT_EQ(plain->property("presses").toInt(), 4);

  // The override hides the ring without taking focus away, so the item still gets keys.
  TvFocusable* overridden = item("override");
  overridden->forceActiveFocus();
  EXPECT_TRUE(overridden->isFocused());
  EXPECT_FALSE(overridden->ringShown());
  EXPECT_EQ(overridden->borderWidth(), 0);
  EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Return));
  EXPECT_EQ(overridden->property("presses").toInt(), 1) << "still activates";

  // Acceptance alone cannot tell who handled this key, because the caller's handler accepts it
  // too; the press count staying at 0 does.
  TvFocusable* caller = item("callerKeys");
  caller->forceActiveFocus();
  EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Return));
  EXPECT_EQ(caller->property("presses").toInt(), 0) << "the caller's handler took Enter";

  // The root's count must be exactly 1, which also shows that the three Return presses sent
  // earlier in this test were used up below the root and never reached it.
  item("noHandler")->forceActiveFocus();
  EXPECT_TRUE(item("noHandler")->ringShown());
  send(QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(m_root->property("parentKeys").toInt(), 1) << "no pressed handler: the key goes on";

  // Qt gives no active focus to a disabled item, even when it is forced, so the tap is the only
  // way left to try to press it.
  TvFocusable* disabled = item("disabled");
  disabled->forceActiveFocus();
  EXPECT_FALSE(disabled->hasActiveFocus());
  tap(disabled);
  EXPECT_EQ(disabled->property("presses").toInt(), 0);
}

TEST_F(TvFocusableTest, TraversalSkipAndScrollIntoView) {
  // Passing false looks up an attached object without creating one, so this shows that the item's
  // own skipTraversal property has already set up the attached one.
  EXPECT_TRUE(qobject_cast<TvFocusTraversal*>(
                  qmlAttachedPropertiesObject<TvFocusTraversal>(item("skipped"), false))
                  ->skipTraversal());
  // All three candidates share the row at y 240: from coloured at x 0, skipped at x 120 is nearer
  // than cosmic at x 240, so reaching cosmic proves the skip.
  QQuickItem* target = TvFocusTraversal::target(qobject_cast<QQuickItem*>(m_root.get()),
                                                item("coloured"), TvKey::arrowRight, false);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->objectName(), QStringLiteral("cosmic"));

  UiPreferences::instance()->setFastScrollEnabled(true);
  item("far")->forceActiveFocus();
  auto* list = m_root->findChild<QQuickItem*>(QStringLiteral("list"));
  // The item's top lands 35 % down the viewport: 1500 - 0.35 * 200 = 1430. That is below the
  // largest offset, 2000 - 200 = 1800, so the end of the list does not limit it. The value is read
  // straight after the focus change, with no wait.
  EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 1500 - 0.35 * 200)
      << "fast scrolling jumps at once";
}

TEST_F(TvFocusableTest, ScrollIntoViewAnimates) {
  item("far")->forceActiveFocus();
  auto* list = m_root->findChild<QQuickItem*>(QStringLiteral("list"));
  // Read before any event is processed: fast scrolling is off from SetUp, so the list must still
  // be short of 1430 and only get there while waitUntil runs.
  EXPECT_LT(list->property("contentY").toDouble(), 1430);
  EXPECT_TRUE(test::waitUntil([&] { return list->property("contentY").toDouble() == 1430; }, 2000));
}

TEST(TvFocusRingPainter, RingsAndRepaints) {
  EXPECT_EQ(TvFocusRingPainter::list().radius(), 10);
  EXPECT_EQ(TvFocusRingPainter::grid().radius(), 6);
  EXPECT_EQ(TvFocusRingPainter::grid().glowColor().rgba(), 0x555DAEFFu);
  EXPECT_EQ(TvFocusRingPainter::gridFor(false).color(), TvFocusRingPainter::grid().color());
  const TvFocusRingPainter cosmic = TvFocusRingPainter::listFor(true);
  EXPECT_EQ(cosmic.color().rgba(), 0xFFF5A623u);
  // The tolerance is a little more than one step of an 8-bit alpha: 107 / 255 is about 0.4196, not
  // exactly 0.42.
  EXPECT_NEAR(cosmic.glowColor().alphaF(), 0.42, 0.005);
  EXPECT_EQ(cosmic.radius(), 10);
  // Each call makes a separate painter, so this shows that values are compared and not objects.
  // List and grid differ at least in radius, 10 against 6.
  EXPECT_FALSE(TvFocusRingPainter::list().shouldRepaint(TvFocusRingPainter::list()));
  EXPECT_TRUE(TvFocusRingPainter::list().shouldRepaint(TvFocusRingPainter::grid()));
  EXPECT_TRUE(cosmic.shouldRepaint(TvFocusRingPainter::list()));

  QImage empty(10, 100, QImage::Format_ARGB32_Premultiplied);
  empty.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is read, as QPainter requires for its
    // drawing to be complete.
    QPainter painter(&empty);
    TvFocusRingPainter::grid().paint(painter, QSizeF(0, 100));
  }
  EXPECT_EQ(empty.pixel(1, 50), 0u) << "a painter of size 0 x 100 draws nothing";

  QImage ring(60, 40, QImage::Format_ARGB32_Premultiplied);
  ring.fill(Qt::black);
  {
    QPainter painter(&ring);
    TvFocusRingPainter::grid().paint(painter, QSizeF(60, 40));
  }
  // Samples the left edge at mid height, away from the rounded corners; the second sample is the
  // centre of the 60 x 40 image.
  EXPECT_EQ(ring.pixelColor(1, 20).rgb(), QColor::fromRgba(0xFFF0F6FF).rgb())
      << "the sharp stroke on the inset rectangle";
  EXPECT_EQ(ring.pixelColor(30, 20).rgb(), QColor(Qt::black).rgb()) << "no glow inside";
}

}  // namespace
}  // namespace tarvio::ui
