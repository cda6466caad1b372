/*
 * Loads one column of controls, walks the focus down it and presses OK at each stop, then compares
 * the string of everything the callbacks reported. Rows that cannot act stand between the others,
 * so the walk has to pass over them. The fixture builds the scene before the test and expects no
 * QML warnings after it.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

// The primary button and the switch, radio and navigation rows, driven by keys.
namespace tarvio::ui {
namespace {

// Two different things make a row inert here: offSwitch has a callback but is disabled, while
// inertRadio is enabled but has no callback. The loading button can hold focus, yet must not run
// its action.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  id: root
  property var reports: []
  function report(v) { reports = reports.concat([v]) }
  AppPaletteScope.themeId: "dark_blue"
  Column {
    TvPrimaryButton { objectName: "loading"; label: "Salvează"; loading: true; autofocus: true
                      action: () => root.report("loading") }
    TvPrimaryButton { id: save; label: "Salvează"; action: () => root.report("save") }
    TvSwitchTile { objectName: "offSwitch"; title: "Off"; value: true; enabled: false
                   changeCallback: (v) => root.report("off" + v) }
    TvSwitchTile { objectName: "switch"; title: "<img src=\"http://127.0.0.1:9/x.png\">"
                   value: true; changeCallback: (v) => root.report("switch" + v) }
    TvRadioTile { objectName: "inertRadio"; title: "Inert"; value: 1; groupValue: 1 }
    TvRadioTile { objectName: "radio"; title: "Doi"; value: 2; groupValue: 1
                  changeCallback: (v) => root.report("radio" + v) }
    TvNavTile { objectName: "nav"; title: "Despre"; icon: "i"; tapCallback: () => root.report("nav") }
  }
}
)";

// m_root and m_window point into the scene owned by m_scene, so they must not be used after it is
// gone.
class TvSettingsTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<test::QmlScene>(kScene, 1280, 720);
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    m_root = m_scene->root();
    m_window = &m_scene->window();
  }

  void TearDown() override {
    EXPECT_TRUE(m_scene->warnings().isEmpty()) << m_scene->warnings().join(u'\n').toStdString();
  }
  QString focusedName() const { return test::activeFocusName(*m_window); }
  QString reports() const { return m_root->property("reports").toStringList().join(u' '); }
  QQuickItem* find(const char* name) const {
    return m_root->findChild<QQuickItem*>(QString::fromLatin1(name));
  }

  std::unique_ptr<test::QmlScene> m_scene;
  QQuickItem* m_root = nullptr;
  QQuickWindow* m_window = nullptr;
};

TEST_F(TvSettingsTilesTest, DownSkipsInertRowsAndOkActs) {
  ASSERT_TRUE(test::waitUntil([&] { return focusedName() == QStringLiteral("loading"); }, 3000))
      << "focus on " << focusedName().toStdString();
  QQuickItem* loading = find("loading");
  // The border is a grouped property with an object of its own, so its width takes two reads:
  // first the border object, then the number.
  QObject* border = loading->findChild<QQuickItem*>(QStringLiteral("primaryBox"))
                        ->property("border")
                        .value<QObject*>();
  EXPECT_TRUE(test::waitUntil([&] { return border->property("width").toReal() == 2.5; }, 2000))
      << "a loading button keeps its focus border";
  EXPECT_TRUE(loading->findChild<QQuickItem*>(QStringLiteral("primaryProgress"))->isVisible());
  test::pressKey(*m_window, Qt::Key_Return);
  EXPECT_EQ(reports(), QString()) << "a loading button ignores OK";

  // Four presses of Down must land on these four. The first passes from the loading button to the
  // save button, whose focus name carries its label; the second passes over offSwitch and the
  // third over inertRadio.
  const char* order[] = {"tvPrimary:Salvează", "switch", "radio", "navRow"};
  for (const char* expected : order) {
    test::pressKey(*m_window, Qt::Key_Down);
    EXPECT_EQ(focusedName(), QString::fromUtf8(expected));
    test::pressKey(*m_window, Qt::Key_Return);
  }
  // The switch was true and reports the opposite, false. The radio reports its own value 2, not
  // the group value 1.
  EXPECT_EQ(reports(), QStringLiteral("save switchfalse radio2 nav"));

  for (QQuickItem* text : find("switch")->findChildren<QQuickItem*>()) {
    if (text->property("text").toString().contains(QStringLiteral("<img"))) {
      EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
    }
  }
  EXPECT_TRUE(find("inertRadio")->findChild<QQuickItem*>(QStringLiteral("radioDot"))->isVisible())
      << "an inert radio still shows its mark";
  // OK on this row only reported 2. The group value is still 1, so the dot stays hidden.
  EXPECT_FALSE(find("radio")->findChild<QQuickItem*>(QStringLiteral("radioDot"))->isVisible());
}

}  // namespace
}  // namespace tarvio::ui
