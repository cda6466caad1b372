/*
 * Checks the index arithmetic of the enum rows by direct calls, then drives real rows by keys at a
 * wide and a narrow scene width. Callbacks in the scene append to one list, read back as a single
 * string, so one comparison covers the order, the number and the values of the reports. The
 * fixture loads a fresh scene for each width, and its helpers find which row holds the focus.
 */
#include "ui/controls/tv_settings_enum_rules.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

namespace tarvio::ui {
namespace {

TEST(TvSettingsEnumRules, StepsWrapAndMissingValueCountsAsFirst) {
  const QVariantList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
  struct Case {
    QVariantList values;
    QVariant value;
    int step;
    int index;
  };
  // C is index 2, so a step of 1 wraps to 0 and a step of -1 gives 1. X is not in the list and
  // counts as index 0, so it steps to 1 or wraps back to 2. A single value steps onto itself, and
  // an empty list gives -1 because it has no index to return.
  const Case cases[] = {
      {abc, QStringLiteral("C"), 1, 0},  {abc, QStringLiteral("C"), -1, 1},
      {abc, QStringLiteral("A"), -1, 2}, {abc, QStringLiteral("X"), 1, 1},
      {abc, QStringLiteral("X"), -1, 2}, {{QStringLiteral("A")}, QStringLiteral("A"), 1, 0},
      {{}, QStringLiteral("A"), 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TvSettingsEnumRules::steppedIndex(c.values, c.value, c.step), c.index)
        << c.value.toString().toStdString() << " step " << c.step;
  }
  EXPECT_EQ(TvSettingsEnumRules::steppingSubtitle(QStringLiteral("Auto")),
            QStringLiteral("Auto · OK sau → schimbă"));
}

// The callbacks record a value but do not assign it, so a tile keeps the value written here
// however often it reports. The prefixes m and s tell the rows apart in the shared list. The inert
// row differs in having no changeCallback.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  id: root
  property var reports: []
  function report(v) { reports = reports.concat([v]) }
  Column {
    TvSettingsEnumTile {
      objectName: "abc"; title: "Mod"; values: ["A", "B", "C"]; value: "C"; autofocus: true
      changeCallback: (v) => root.report(v)
    }
    TvSettingsEnumTile { objectName: "inert"; title: "Inert"; values: ["A", "B"]; value: "A" }
    TvSettingsEnumTile {
      objectName: "missing"; title: "<img src=\"http://127.0.0.1:9/x.png\">"
      values: ["A", "B", "C"]; value: "X"
      changeCallback: (v) => root.report("m" + v)
    }
    TvSettingsEnumTile {
      objectName: "single"; title: "Single"; values: ["A"]; value: "A"
      changeCallback: (v) => root.report("s" + v)
    }
  }
}
)";

// The parameter is the scene width. m_root and m_window are borrowed from m_scene and are valid
// only while it lives.
class TvSettingsEnumTileTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<test::QmlScene>(kScene, GetParam(), 600);
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    m_root = m_scene->root();
    m_window = &m_scene->window();
  }

  void TearDown() override {
    // Checked after the test body, so that warnings raised by the key presses count as well as
    // those from loading.
    EXPECT_TRUE(m_scene->warnings().isEmpty()) << m_scene->warnings().join(u'\n').toStdString();
  }
  QString reports() const { return m_root->property("reports").toStringList().join(u' '); }
  // Focus may rest on an item inside a tile, so this climbs from the focused item to a named one
  // whose grandparent is the root, which means a direct child of the Column. It returns null when
  // nothing on the way up fits.
  QQuickItem* focusedTile() const {
    for (QQuickItem* at = m_window->activeFocusItem(); at; at = at->parentItem()) {
      if (!at->objectName().isEmpty() && at->parentItem() &&
          at->parentItem()->parentItem() == m_root)
        return at;
    }
    return nullptr;
  }
  QString focusedName() const { return test::activeFocusName(*m_window); }

  std::unique_ptr<test::QmlScene> m_scene;
  QQuickItem* m_root = nullptr;
  QQuickWindow* m_window = nullptr;
};

TEST_P(TvSettingsEnumTileTest, StepsOrPicksAndSkipsInertRows) {
  ASSERT_TRUE(test::waitUntil([&] { return focusedTile() != nullptr; }, 3000))
      << "focus on " << focusedName().toStdString();
  EXPECT_EQ(focusedTile()->objectName(), QStringLiteral("abc"));
  // The two widths lie on either side of 720: 1280 takes the stepping branch and 600 the picker
  // branch.
  const bool wide = GetParam() >= 720;
  if (wide) {
    test::pressKey(*m_window, Qt::Key_Right);
    test::pressKey(*m_window, Qt::Key_Left);
    test::pressKey(*m_window, Qt::Key_Return);
    // The value stays C throughout: Right wraps from index 2 to A, Left goes back to B, and OK
    // steps forward to A again. Had the row taken over its own reports, Left would have given C.
    EXPECT_EQ(reports(), QStringLiteral("A B A"));
    EXPECT_EQ(focusedTile()->objectName(), QStringLiteral("abc")) << "Left never leaves the row";
    test::pressKey(*m_window, Qt::Key_Down);
    EXPECT_EQ(focusedTile()->objectName(), QStringLiteral("missing")) << "the inert row skipped";
    test::pressKey(*m_window, Qt::Key_Right);
    test::pressKey(*m_window, Qt::Key_Left);
    test::pressKey(*m_window, Qt::Key_Down);
    test::pressKey(*m_window, Qt::Key_Right);
    // X counts as index 0, so Right reports B and Left reports C. The single row reports A
    // although the step leads back to the same value.
    EXPECT_EQ(reports(), QStringLiteral("A B A mB mC sA"));
  } else {
    // The picker opens on the current value.
    const auto openPicker = [&] {
      test::pressKey(*m_window, Qt::Key_Return);
      // C is index 2 of its list, hence pickerEntry2. Focus is polled because it need not have
      // reached the entry when the key press returns.
      EXPECT_TRUE(
          test::waitUntil([&] { return focusedName() == QStringLiteral("pickerEntry2"); }, 2000))
          << "focus on " << focusedName().toStdString();
    };
    openPicker();
    test::pressKey(*m_window, Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("pickerEntry1")) << "first open";
    // Moving to B and leaving with Escape must neither report B nor change where the picker opens
    // next time.
    test::pressKey(*m_window, Qt::Key_Escape);
    EXPECT_EQ(reports(), QString()) << "closed without a choice";
    EXPECT_EQ(focusedName(), QStringLiteral("choiceRow"));
    openPicker();
    test::pressKey(*m_window, Qt::Key_Return);
    EXPECT_EQ(reports(), QStringLiteral("C")) << "the current value is reported too";
    openPicker();
    test::pressKey(*m_window, Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("pickerEntry1"));
    test::pressKey(*m_window, Qt::Key_Return);
    EXPECT_EQ(reports(), QStringLiteral("C B"));
    test::pressKey(*m_window, Qt::Key_Right);
    EXPECT_EQ(reports(), QStringLiteral("C B")) << "a narrow row does not step";
    test::pressKey(*m_window, Qt::Key_Down);
    EXPECT_EQ(focusedTile()->objectName(), QStringLiteral("missing")) << "the inert row skipped";
  }
  // The title of this row is an image tag. Plain text format shows it literally, where a rich
  // format would parse it and try to load the picture.
  QQuickItem* missing = m_root->findChild<QQuickItem*>(QStringLiteral("missing"));
  for (QQuickItem* text : missing->findChildren<QQuickItem*>()) {
    if (text->property("text").toString().contains(QStringLiteral("<img"))) {
      EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, TvSettingsEnumTileTest, ::testing::Values(1280, 600));

}  // namespace
}  // namespace tarvio::ui
