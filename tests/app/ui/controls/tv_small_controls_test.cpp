/*
 * Loads two separate scenes and reads properties off items found by object name or type. The first
 * test waits until the icons move, then compares them with a table of expected motion and
 * fallback. The second puts an image tag that points at a local server into the texts, so both the
 * text format and the server's request list show whether a tag was treated as markup.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"
#include "test_panel.h"

// The rail picture icon, the focus debug wrapper, and outside text shown as plain text by every
// control that shows it.
namespace tarvio::ui {
namespace {

// The four icons cover spin together with pulse, pulse alone, neither motion nor picture, and a
// picture path that cannot be loaded.
constexpr char kIcons[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  AppPaletteScope.themeId: "dark_blue"
  Row {
    TvRailPhotoIcon { objectName: "both"; spin: true; pulse: true; asset: "qrc:/assets/ui/rail/sport_ball.png" }
    TvRailPhotoIcon { objectName: "pulse"; pulse: true; asset: "qrc:/assets/ui/rail/radio_vintage.png" }
    TvRailPhotoIcon { objectName: "still" }
    TvRailPhotoIcon { objectName: "missing"; spin: true; asset: "qrc:/assets/none.png"; fallbackIcon: "★" }
  }
  TvFocusDebugOverlay {
    objectName: "overlay"
    width: 300; height: 200
    Rectangle { objectName: "stack"; anchors.fill: parent; color: "#123456" }
  }
}
)";

TEST(TvRailPhotoIcon, SpinWinsOverPulseAndAMissingPictureShowsTheFallbackMoving) {
  test::QmlScene scene(kIcons, 1280, 720);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  auto find = [&](const char* name) {
    return scene.root()->findChild<QQuickItem*>(QString::fromLatin1(name));
  };
  // The inner face is what turns and grows, while duration and motion state are read from the icon
  // itself.
  auto face = [&](const char* name) {
    return find(name)->findChild<QQuickItem*>(QStringLiteral("railIconFace"));
  };
  // Motion needs some frames to show. Without this wait the table could read a rotation of 0 from
  // an icon that is about to turn.
  ASSERT_TRUE(test::waitUntil([&] { return face("both")->rotation() > 0; }, 3000));
  ASSERT_TRUE(test::waitUntil([&] { return face("pulse")->scale() > 0.95; }, 3000));
  struct Case {
    const char* name;
    int duration;
    bool moving;
    bool turns;
    bool grows;
    bool fallback;  // no picture given, or one that fails to load
  };
  // The 5000 duration goes with spin, even where pulse is set too. The still icon reports 2200
  // although nothing moves.
  const Case cases[] = {
      {"both", 5000, true, true, false, false},
      {"pulse", 2200, true, false, true, false},
      {"still", 2200, false, false, false, true},
      {"missing", 5000, true, true, false, true},
  };
  // The failure to load the picture may arrive late, so wait for it before the table checks which
  // icons show their fallback.
  ASSERT_TRUE(
      test::waitUntil([&] { return find("missing")->property("showsFallback").toBool(); }, 3000));
  for (const Case& c : cases) {
    QQuickItem* icon = find(c.name);
    EXPECT_EQ(icon->property("motionDuration").toInt(), c.duration) << c.name;
    EXPECT_EQ(icon->property("moving").toBool(), c.moving) << c.name;
    EXPECT_EQ(face(c.name)->rotation() > 0, c.turns) << c.name;
    EXPECT_EQ(face(c.name)->scale() != 1.0, c.grows) << c.name;
    // For icons that do not grow both limits are 1.0, so the scale must be exactly 1. The pulsing
    // one may be anywhere from 0.94 to 1.06 when it is read.
    EXPECT_GE(face(c.name)->scale(), c.grows ? 0.94 : 1.0) << c.name;
    EXPECT_LE(face(c.name)->scale(), c.grows ? 1.06 : 1.0) << c.name;
    EXPECT_EQ(icon->findChild<QQuickItem*>(QStringLiteral("railIconFallback"))->isVisible(),
              c.fallback)
        << c.name;
    EXPECT_EQ(icon->width(), 24);
  }
  QQuickItem* stack = find("stack");
  EXPECT_EQ(stack->size(), QSizeF(300, 200)) << "the wrapper shows its child unchanged";
  QStringList unexpected;
  // The icon with the missing picture is expected to warn about none.png; any other warning fails
  // the test.
  for (const QString& warning : scene.warnings()) {
    if (!warning.contains(QStringLiteral("none.png"))) unexpected << warning;
  }
  EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
}

TEST(OutsideText, EveryControlShowsAnImageTagLiterallyAndLoadsNothing) {
  test_panel::TestPanel panel;
  panel.start();
  // The tag carries the port of the running panel, so a control that loaded the picture would
  // leave a request there.
  const QString tag = QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\">").arg(panel.port());
  QString qml = QStringLiteral(R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  readonly property string tag: '%1'
  AppPaletteScope.themeId: "dark_blue"
  TvTextController { id: value; text: tag }
  TvTextController { id: search; text: tag }
  Column {
    TvDeferredTextField { controller: value; label: tag }
    TvDeferredSearchBar { width: 480; controller: search; hintText: tag }
    TvDeferredSearchBar { width: 480; compact: true; controller: value; hintText: tag }
    TvNavTile { title: tag; subtitle: tag }
    TvSwitchTile { title: tag; value: true }
    TvRadioTile { title: tag; value: 1; groupValue: 1 }
    TvSettingsEnumTile { title: tag; value: tag; values: [tag, "b"]; changeCallback: (v) => {} }
    SettingsChoiceTile { title: tag; value: tag; values: [tag]; changeCallback: (v) => {} }
    TvPrimaryButton { label: tag; action: () => {} }
    Text { objectName: "count"; text: CategoryCountLabel.label(tag, 3); textFormat: Text.PlainText }
  }
}
)")
                    .arg(tag);
  // The scene takes a plain character pointer, so the bytes are held in a named variable that
  // outlives the call.
  const QByteArray source = qml.toUtf8();
  test::QmlScene scene(source.constData(), 1280, 720);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  // Frames and pending events give a wrongly started picture load the chance to reach the panel
  // before its request list is checked.
  ASSERT_TRUE(test::waitForFrames(scene.window(), 5));
  QCoreApplication::processEvents();

  int shown = 0;
  for (QQuickItem* item : scene.root()->findChildren<QQuickItem*>()) {
    // The item is matched by class name, which also takes in QML types derived from Text.
    if (!item->inherits("QQuickText")) continue;
    const QString text = item->property("text").toString();
    if (!text.contains(QStringLiteral("<img"))) continue;
    ++shown;
    EXPECT_EQ(item->property("textFormat").toInt(), Qt::PlainText) << text.toStdString();
  }
  // Without a lower bound the loop would pass even if no control showed the tag.
  EXPECT_GE(shown, 10) << "value, chips, titles, subtitle, labels and the count";
  auto* count = scene.root()->findChild<QQuickItem*>(QStringLiteral("count"));
  EXPECT_EQ(count->property("text").toString(), tag + QStringLiteral(" (3)"));
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(panel.requests().empty()) << panel.requests().front().path;
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tarvio::ui
