#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/quick/qml_test_util.h"
#include "ui/controls/tv_deferred_search_bar_state.h"

// The browse screens' search bar driven by keys, wide and narrow.
namespace tarvio::ui {
namespace {

constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  id: root
  property var changes: []
  property int downs: 0
  property int lefts: 0
  property int reloads: 0
  property bool failReload: false
  property var pending: null
  property bool compact: false
  property alias controller: ctl
  property alias bar: searchBar
  AppPaletteScope.themeId: "dark_blue"
  TvTextController { id: ctl }
  TvSearchKeyHandler {
    anchors.fill: parent
    onSearch: searchBar.openSearch()
    TvFocusable { id: categories; objectName: "categories"; x: 0; y: 0; width: 100; height: 300 }
    Column {
      x: 120; width: root.width - 240
      spacing: 12
      TvDeferredSearchBar {
        id: searchBar
        width: parent.width
        controller: ctl
        hintText: "Căutare filme"
        compact: root.compact
        reload: root.compact ? root.reload : null
        onChanged: (text) => root.changes = root.changes.concat([text])
        onMoveDown: { root.downs++; list.forceActiveFocus() }
        onMoveLeft: { root.lefts++; categories.forceActiveFocus() }
      }
      TvFocusable { id: list; objectName: "list"; width: 200; height: 100; autofocus: true }
    }
    TvFocusable { objectName: "right"; x: root.width - 110; y: 0; width: 100; height: 60 }
  }
  function reload() {
    root.reloads++
    if (root.failReload) throw new Error("panel down at http://u:secret@127.0.0.1/x")
    return new Promise((resolve, reject) => { root.pending = resolve })
  }
}
)";

class TvDeferredSearchBarTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<test::QmlScene>(kScene, GetParam(), 720);
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    m_root = m_scene->root();
    m_window = &m_scene->window();
    ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("list"); }, 3000));
  }
  void TearDown() override {
    QStringList unexpected;
    for (const QString& warning : m_scene->warnings()) {
      if (!warning.contains(QStringLiteral("reload failed"))) unexpected << warning;
    }
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
  }

  QString focused() const { return test::activeFocusName(*m_window); }
  QObject* controller() const { return m_root->property("controller").value<QObject*>(); }
  QString text() const { return controller()->property("text").toString(); }
  QQuickItem* bar() const { return m_root->property("bar").value<QQuickItem*>(); }
  bool open() const { return bar()->property("isOpen").toBool(); }
  QString changes() const { return m_root->property("changes").toStringList().join(u'|'); }
  int count(const char* name) const { return m_root->property(name).toInt(); }
  QQuickItem* find(const char* name) const {
    return m_root->findChild<QQuickItem*>(QString::fromLatin1(name));
  }
  void focusLauncher() {
    test::pressKey(*m_window, Qt::Key_Up);
    ASSERT_EQ(focused(), QStringLiteral("searchLaunch"));
  }
  void openBar() {
    focusLauncher();
    test::pressKey(*m_window, Qt::Key_Return);
    ASSERT_TRUE(open());
    ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchField"); }, 3000));
  }
  void click(const char* name) {
    // The row places a button that just appeared on the next frame, as a user sees it.
    ASSERT_TRUE(test::waitForFrames(*m_window, 2));
    QQuickItem* item = find(name);
    ASSERT_TRUE(item && item->isVisible()) << name;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QCoreApplication::processEvents();
  }

  std::unique_ptr<test::QmlScene> m_scene;
  QQuickItem* m_root = nullptr;
  QQuickWindow* m_window = nullptr;
};

TEST_P(TvDeferredSearchBarTest, LauncherKeysKeepOrHandTheFocus) {
  focusLauncher();
  test::pressKey(*m_window, Qt::Key_Up);
  EXPECT_EQ(focused(), QStringLiteral("searchLaunch")) << "Up does nothing";
  test::pressKey(*m_window, Qt::Key_Right);
  EXPECT_EQ(focused(), QStringLiteral("right")) << "Right without reload is the screen's";
  test::pressKey(*m_window, Qt::Key_Left);
  ASSERT_EQ(focused(), QStringLiteral("searchLaunch"));
  test::pressKey(*m_window, Qt::Key_Left);
  EXPECT_EQ(focused(), QStringLiteral("categories"));
  EXPECT_EQ(count("lefts"), 1);
  test::pressKey(*m_window, Qt::Key_Right);
  ASSERT_EQ(focused(), QStringLiteral("searchLaunch"));
  test::pressKey(*m_window, Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("list"));
  EXPECT_EQ(count("downs"), 1);
  EXPECT_FALSE(open());
  EXPECT_EQ(bar()->property("traversalOrder").toInt(), 1000);
  QObject* state = bar()->property("barState").value<QObject*>();
  const std::pair<const char*, const char*> nodes[] = {{"launchFocus", "searchLaunch"},
                                                       {"reloadFocus", "browseReload"},
                                                       {"fieldFocus", "searchField"}};
  for (const auto& [node, label] : nodes) {
    EXPECT_EQ(state->property(node).value<QObject*>()->property("label").toString(),
              QString::fromLatin1(label));
  }
}

TEST_P(TvDeferredSearchBarTest, EditsReportAtOnceAndBackKeysCollapseKeepingTheText) {
  openBar();
  test::typeText(*m_window, QStringLiteral("ab"));
  EXPECT_EQ(changes(), QStringLiteral("a|ab"));
  test::pressKey(*m_window, Qt::Key_Backspace);
  EXPECT_EQ(text(), QStringLiteral("a")) << "Backspace deletes";
  EXPECT_TRUE(open());
  test::pressKey(*m_window, Qt::Key_Escape);
  EXPECT_FALSE(open());
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchLaunch"); }, 3000));
  EXPECT_EQ(text(), QStringLiteral("a")) << "collapsing keeps the text";

  test::pressKey(*m_window, Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchField"); }, 3000));
  test::pressKey(*m_window, Qt::Key_Up);
  EXPECT_FALSE(open()) << "Up with text goes to the screen's traversal, which takes the focus";
  EXPECT_NE(focused(), QStringLiteral("searchField"));
  EXPECT_EQ(text(), QStringLiteral("a"));
  test::pressKey(*m_window, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchField"); }, 3000));
  test::pressKey(*m_window, Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchLaunch"); }, 3000));

  test::pressKey(*m_window, Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchField"); }, 3000));
  test::pressKey(*m_window, Qt::Key_Backspace);
  EXPECT_TRUE(open());
  test::pressKey(*m_window, Qt::Key_Backspace);
  EXPECT_FALSE(open()) << "Backspace on an empty text collapses";
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchLaunch"); }, 3000));

  test::pressKey(*m_window, Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchField"); }, 3000));
  test::pressKey(*m_window, Qt::Key_Up);
  EXPECT_FALSE(open()) << "Up on an empty text collapses";
  EXPECT_EQ(changes(), QStringLiteral("a|ab|a|"));
}

TEST_P(TvDeferredSearchBarTest, HandOversKeepTheirTargetAndSubmitKeepsTheFilter) {
  openBar();
  test::typeText(*m_window, QStringLiteral("xy"));
  test::pressKey(*m_window, Qt::Key_Down);
  EXPECT_EQ(count("downs"), 1) << "Down goes to the list even with text";
  EXPECT_EQ(focused(), QStringLiteral("list")) << "the collapse leaves the hand-over's target";
  EXPECT_FALSE(open());
  ASSERT_TRUE(test::waitForFrames(*m_window, 3));
  EXPECT_EQ(focused(), QStringLiteral("list"));

  openBar();
  test::pressKey(*m_window, Qt::Key_Left);
  EXPECT_EQ(count("lefts"), 0) << "Left inside the text moves the caret";
  test::pressKey(*m_window, Qt::Key_Left);
  test::pressKey(*m_window, Qt::Key_Left);
  EXPECT_EQ(count("lefts"), 1);
  EXPECT_EQ(focused(), QStringLiteral("categories"));
  ASSERT_TRUE(test::waitForFrames(*m_window, 3));
  EXPECT_EQ(focused(), QStringLiteral("categories"));

  test::pressKey(*m_window, Qt::Key_Right);
  openBar();
  test::pressKey(*m_window, Qt::Key_Return);
  EXPECT_FALSE(open()) << "submit collapses";
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchLaunch"); }, 3000));
  EXPECT_EQ(text(), QStringLiteral("xy"));
  EXPECT_EQ(changes(), QStringLiteral("x|xy"));
  EXPECT_EQ(find("searchChipLabel")->property("text").toString(), QStringLiteral("xy"));
}

TEST_P(TvDeferredSearchBarTest, ClearStaysOpenAndCloseCollapsesEachReportingOnce) {
  openBar();
  test::typeText(*m_window, QStringLiteral("ab"));
  click("searchClear");
  EXPECT_EQ(changes(), QStringLiteral("a|ab|"));
  EXPECT_TRUE(open());
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchField"); }, 3000));
  EXPECT_FALSE(find("searchClear")->isVisible()) << "no clear button on an empty text";
  test::typeText(*m_window, QStringLiteral("c"));
  click("searchClose");
  EXPECT_EQ(changes(), QStringLiteral("a|ab||c|"));
  EXPECT_FALSE(open());
  EXPECT_EQ(text(), QString());
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchLaunch"); }, 3000));
}

TEST_P(TvDeferredSearchBarTest, ShortcutOpensFromThePageAndRefocusesAnOpenField) {
  test::pressKey(*m_window, Qt::Key_F);
  EXPECT_FALSE(open()) << "F alone is the page's";
  test::pressKey(*m_window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(open());
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("searchField"); }, 3000));
  test::typeText(*m_window, QStringLiteral("q"));
  test::pressKey(*m_window, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(open());
  EXPECT_EQ(focused(), QStringLiteral("searchField"));
  EXPECT_EQ(text(), QStringLiteral("q")) << "the shortcut types nothing";
}

TEST_P(TvDeferredSearchBarTest, ReloadRunsOnceAtATimeAndAFailureLeavesItUsable) {
  m_root->setProperty("compact", true);
  focusLauncher();
  test::pressKey(*m_window, Qt::Key_Right);
  ASSERT_EQ(focused(), QStringLiteral("browseReload"));
  test::pressKey(*m_window, Qt::Key_Right);
  EXPECT_EQ(focused(), QStringLiteral("browseReload")) << "Right on reload does nothing";
  test::pressKey(*m_window, Qt::Key_Return);
  EXPECT_EQ(count("reloads"), 1);
  EXPECT_TRUE(find("reloadSpinner")->isVisible());
  test::pressKey(*m_window, Qt::Key_Return);
  EXPECT_EQ(count("reloads"), 1) << "OK while a reload runs starts nothing";
  QJSValue resolve = m_root->property("pending").value<QJSValue>();
  resolve.call();
  EXPECT_TRUE(test::waitUntil([&] { return !find("reloadSpinner")->isVisible(); }, 3000));

  m_root->setProperty("failReload", true);
  test::pressKey(*m_window, Qt::Key_Return);
  EXPECT_EQ(count("reloads"), 2);
  EXPECT_FALSE(find("reloadSpinner")->isVisible());
  EXPECT_TRUE(find("reloadIcon")->isVisible());
  const QString logged = m_scene->warnings().join(u'\n');
  EXPECT_TRUE(logged.contains(QStringLiteral("reload failed"))) << logged.toStdString();
  EXPECT_FALSE(logged.contains(QStringLiteral("secret"))) << "the log line is redacted";
  test::pressKey(*m_window, Qt::Key_Return);
  EXPECT_EQ(count("reloads"), 3) << "the button is usable again";
  test::pressKey(*m_window, Qt::Key_Left);
  EXPECT_EQ(focused(), QStringLiteral("searchLaunch"));
}

INSTANTIATE_TEST_SUITE_P(Widths, TvDeferredSearchBarTest, ::testing::Values(1280, 600));

constexpr char kGivenNodes[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  property alias launchNode: launchNode
  property alias reloadNode: reloadNode
  property alias bar: searchBar
  AppPaletteScope.themeId: "dark_blue"
  TvFocusNode { id: launchNode; label: "screenLaunch" }
  TvFocusNode { id: reloadNode; label: "screenReload" }
  TvTextController { id: ctl; text: "  ab " }
  TvDeferredSearchBar {
    id: searchBar
    width: 400
    insets: ({ left: 10, top: 8, right: 10, bottom: 8 })
    controller: ctl
    hintText: "Căutare"
    compact: true
    skipTraversal: true
    launchFocusNode: launchNode
    reloadFocusNode: reloadNode
    reload: () => {}
  }
}
)";

TEST(TvDeferredSearchBarNodes, TheScreensNodesReachTheLauncherAndTheReloadButton) {
  test::QmlScene scene(kGivenNodes, 600, 400);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  QObject* launchNode = scene.root()->property("launchNode").value<QObject*>();
  QObject* reloadNode = scene.root()->property("reloadNode").value<QObject*>();
  auto* bar = scene.root()->property("bar").value<QQuickItem*>();
  QObject* state = bar->property("barState").value<QObject*>();
  EXPECT_EQ(state->property("launchFocus").value<QObject*>(), launchNode);
  EXPECT_EQ(state->property("reloadFocus").value<QObject*>(), reloadNode);
  EXPECT_EQ(bar->implicitHeight(), 36 + 16) << "the insets stay around the compact bar";

  test::pressKey(scene.window(), Qt::Key_Down);
  EXPECT_EQ(test::activeFocusName(scene.window()), QString())
      << "skipped by traversal: only the screen's request focuses the launcher";
  QMetaObject::invokeMethod(launchNode, "requestFocus");
  ASSERT_TRUE(test::waitUntil([&] { return launchNode->property("hasFocus").toBool(); }, 3000));
  auto* label = bar->findChild<QQuickItem*>(QStringLiteral("searchChipLabel"));
  EXPECT_EQ(label->property("text").toString(), QStringLiteral("ab"));
  const QColor valueColour = label->property("color").value<QColor>();
  QObject* controller = state->property("controller").value<QObject*>();
  controller->setProperty("text", QStringLiteral("  "));
  EXPECT_EQ(label->property("text").toString(), QStringLiteral("Căutare"));
  EXPECT_NE(label->property("color").value<QColor>(), valueColour) << "the hint's own colour";

  test::pressKey(scene.window(), Qt::Key_Right);
  EXPECT_TRUE(reloadNode->property("hasFocus").toBool());
  test::pressKey(scene.window(), Qt::Key_Up);
  EXPECT_TRUE(launchNode->property("hasFocus").toBool());
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join(u'\n').toStdString();
}

TEST(TvDeferredSearchBarLabel, TrimmedTextElseTheHintWithItsTail) {
  struct Case {
    const char* text;
    bool compact;
    const char* label;
  };
  const Case cases[] = {
      {"  ab ", false, "ab"},
      {"", false, "Căutare filme — OK pentru căutare"},
      {"   ", false, "Căutare filme — OK pentru căutare"},
      {"", true, "Căutare filme"},
      {" x ", true, "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TvDeferredSearchBarState::chipLabelFor(QString::fromUtf8(c.text),
                                                     QStringLiteral("Căutare filme"), c.compact),
              QString::fromUtf8(c.label))
        << c.text << " " << c.compact;
  }
}

}  // namespace
}  // namespace tarvio::ui
