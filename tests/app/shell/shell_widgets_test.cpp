// The small shell widgets shown alone: the rail's brand header, the language flag, the exit row
// and the cinema backdrop's grain.
#include <memory>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/quick/qml_test_util.h"

namespace tarvio::shell {
namespace {

using test::QmlScene;

// Searches depth first through the visual children, the root included, and returns the first
// match. Hidden items are found too, so a test can look one up and then check that it is not
// visible. A null root gives null, which lets a failed lookup pass through a second call to the
// caller's assertion.
QQuickItem* named(QQuickItem* root, const char* name) {
  if (!root) return nullptr;
  if (root->objectName() == QLatin1String(name)) return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = named(child, name)) return found;
  }
  return nullptr;
}

// Walks the tree as named() does but compares the C++ class name. Only the start has to match,
// because QML may add a suffix to the class name of an object it extends.
QQuickItem* ofType(QQuickItem* root, const char* type) {
  if (!root) return nullptr;
  if (QString::fromLatin1(root->metaObject()->className()).startsWith(QLatin1String(type)))
    return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = ofType(child, type)) return found;
  }
  return nullptr;
}

TEST(TvSidebarBrandHeader, TheCompactRailShowsTheMarkTheExtendedOneTheLockup) {
  struct Case {
    bool extended;
    bool cinema;
    double height;
    const char* markType;
    double markHeight;
    // Null means the name must be hidden; its item still has to exist.
    const char* name;
  };
  // The two flags act apart: extended sets the sizes (62 with a 40 mark, or 84 with a 48 mark) and
  // whether the name shows, while cinema picks the mark's type and the name's text.
  const Case cases[] = {
      {false, false, 62, "tarvio::shell::BrandLogoGlyph", 40, nullptr},
      {false, true, 62, "tarvio::shell::SaturnBrandEmblem", 40, nullptr},
      {true, false, 84, "tarvio::shell::BrandLogoGlyph", 48, "TARVIO"},
      {true, true, 84, "tarvio::shell::SaturnBrandEmblem", 48, "QOR CINEMA"},
  };
  for (const Case& c : cases) {
    // The header is given a width but no height, so the height checked below is its own.
    const QString qml = QStringLiteral(
                            "import QtQuick\nimport Tarvio.Shell\nItem { TvSidebarBrandHeader { "
                            "objectName: 'header'; width: 240; extended: %1; cinema: %2 } }")
                            .arg(c.extended ? "true" : "false", c.cinema ? "true" : "false");
    // A named local, since constData() points into it and must stay valid while the scene is made.
    const QByteArray source = qml.toUtf8();
    QmlScene scene(source.constData(), 320, 120);
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    QQuickItem* header = named(scene.root(), "header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), c.height);
    QQuickItem* mark = ofType(header, c.markType);
    ASSERT_NE(mark, nullptr) << c.markType;
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->height(), c.markHeight) << c.markType;
    // The painted logo never glows at the rail's sizes; the emblem does from 36.
    EXPECT_FALSE(mark->property("glow").toBool() && !c.cinema);
    QQuickItem* name = named(header, "brandName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->isVisible(), c.name != nullptr);
    if (c.name) {
      EXPECT_EQ(name->property("text").toString().toStdString(), c.name);
    }
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
  }
  // On the 184 px rail both names keep to its 10 px right inset (the cinema one beside the wide
  // emblem steps down to fit).
  for (const bool cinema : {false, true}) {
    const QByteArray source =
        QStringLiteral(
            "import QtQuick\nimport Tarvio.Shell\nItem { TvSidebarBrandHeader { "
            "objectName: 'header'; width: 184; extended: true; cinema: %1 } }")
            .arg(cinema ? "true" : "false")
            .toUtf8();
    QmlScene scene(source.constData(), 320, 120);
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    QQuickItem* header = named(scene.root(), "header");
    // If the header was not found, this lookup gives null as well and the assertion below stops
    // the test.
    QQuickItem* line = named(header, "brandNameLine");
    ASSERT_NE(line, nullptr);
    // Mapping into the header's coordinates takes in the line's offset and any scale on it, which
    // its plain width would leave out.
    const QRectF drawn = line->mapRectToItem(header, QRectF(0, 0, line->width(), line->height()));
    // The lower bound keeps an empty or collapsed name from passing the inset check, whose limit
    // is 184 - 10 = 174 with half a pixel for rounding.
    EXPECT_GT(drawn.width(), 60) << cinema;
    EXPECT_LE(drawn.right(), 184 - 10 + 0.5) << cinema;
  }
}

// Both flags have the same code and size and differ only in the picture, so a difference between
// them comes from the picture failing to load. The engine is declared first and so outlives the
// items made from it.
TEST(UiLanguageFlag, AMissingPictureShowsTheCodeInBoldAtAlmostHalfTheHeight) {
  auto engine = test::makeQmlEngine();
  test::WarningCollector warnings;
  warnings.watch(*engine);
  QQmlComponent component(engine.get());
  component.setData(
      "import QtQuick\nimport Tarvio.Shell\nRow {\n"
      "  UiLanguageFlag { objectName: 'drawn'; code: 'de'; width: 40; height: 28 }\n"
      "  UiLanguageFlag { objectName: 'missing'; code: 'de'; width: 40; height: 28;\n"
      "                   picture: 'qrc:/assets/flags/none.png' }\n}",
      QUrl(QStringLiteral("qrc:/flags.qml")));
  std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
  ASSERT_NE(root, nullptr) << component.errorString().toStdString();
  QQuickItem* drawn = named(root.get(), "drawn");
  QQuickItem* missing = named(root.get(), "missing");
  // Polled for up to two seconds instead of read once, so the result does not hang on when the
  // picture's state settles.
  ASSERT_TRUE(test::waitUntil([&] { return !drawn->property("showsCode").toBool(); }, 2000));
  EXPECT_FALSE(named(drawn, "flagCode")->isVisible());
  ASSERT_TRUE(test::waitUntil([&] { return missing->property("showsCode").toBool(); }, 2000));
  QQuickItem* code = named(missing, "flagCode");
  EXPECT_TRUE(code->isVisible());
  EXPECT_EQ(code->property("text").toString().toStdString(), "DE");
  const QFont font = code->property("font").value<QFont>();
  EXPECT_TRUE(font.bold());
  // The product is 15.4, and a pixel size is a whole number.
  EXPECT_EQ(font.pixelSize(), 15);  // 0.55 × 28
  // The failed picture must stay quiet too: the collector has watched the engine since before the
  // items were made.
  EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}

TEST(MobileExitAppTile, OkAsksTheExitQuestionOnceAndArrowsPassOn) {
  // The column counts the requests in asked, and the item above gives Up somewhere to go. Its
  // handler is written here, on the tile's use, so the last step shows that the key still reaches
  // the tile's surroundings.
  QmlScene scene(
      "import QtQuick\nimport Tarvio.Shell\nColumn {\n"
      "  property int asked: 0\n"
      "  Item { objectName: 'above'; width: 10; height: 10; activeFocusOnTab: true\n"
      "         Keys.onDownPressed: exit.forceActiveFocus() }\n"
      "  MobileExitAppTile { id: exit; objectName: 'exit'; width: 400; focus: true;\n"
      "                      onExitRequested: parent.asked += 1\n"
      "                      Keys.onUpPressed: parent.children[0].forceActiveFocus() }\n}",
      420, 200);
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  QQuickWindow& window = scene.window();
  named(scene.root(), "exit")->forceActiveFocus();
  ASSERT_EQ(test::activeFocusName(window), "exit");
  test::pressKey(window, Qt::Key_Return);
  EXPECT_EQ(scene.root()->property("asked").toInt(), 1);
  // A held key's repeats ask nothing more.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  // The last constructor argument marks the event as an auto-repeat, which is all that sets it
  // apart from a fresh press of Return.
  QCoreApplication::sendEvent(&window, &repeat);
  EXPECT_EQ(scene.root()->property("asked").toInt(), 1);
  // Digits do nothing; Up leaves the row.
  test::pressKey(window, Qt::Key_5);
  EXPECT_EQ(scene.root()->property("asked").toInt(), 1);
  test::pressKey(window, Qt::Key_Up);
  EXPECT_EQ(test::activeFocusName(window), "above");
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

TEST(CinemaViewportBackdrop, TheGrainPaintsOncePerSizeNotPerFrame) {
  QmlScene scene(
      "import QtQuick\nimport Tarvio.Shell\nItem {\n"
      "  CinemaViewportBackdrop { objectName: 'backdrop'; anchors.fill: parent\n"
      "    Rectangle { objectName: 'page'; anchors.fill: parent; anchors.margins: 100;"
      " color: 'transparent' } }\n}",
      640, 360);
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  QQuickItem* grain = named(scene.root(), "cinemaGrain");
  ASSERT_NE(grain, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return grain->property("paints").toInt() >= 1; }, 3000));
  // The count so far is the baseline, as more than one paint may have happened before the scene
  // settled; the later checks are relative to it.
  const int first = grain->property("paints").toInt();
  // A page that animates makes new frames; the grain stays as painted.
  QQuickItem* page = named(scene.root(), "page");
  for (int i = 0; i < 5; ++i) {
    // Opacity runs from 0.5 to 0.9, a new value on each pass, so the scene has a change to draw
    // and the wait below has a frame to see.
    page->setOpacity(0.5 + 0.1 * i);
    ASSERT_TRUE(test::waitForFrames(scene.window(), 1));
  }
  EXPECT_EQ(grain->property("paints").toInt(), first);
  // The backdrop fills the root, so this resize reaches the grain through the anchors. The wait
  // then asks for exactly one more paint: a count that jumped past first + 1 would time out and
  // fail.
  scene.root()->setSize(QSizeF(800, 450));
  ASSERT_TRUE(
      test::waitUntil([&] { return grain->property("paints").toInt() == first + 1; }, 3000));
  EXPECT_EQ(grain->width(), 800);
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace tarvio::shell
