#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/quick/qml_test_util.h"
#include "ui/controls/tv_deferred_text_field_state.h"
#include "ui/controls/tv_on_screen_keyboard.h"
#include "ui/qml_app_strings.h"

// The text field a remote crosses at rest and edits only after OK, in a wide and a narrow window.
namespace tarvio::ui {
namespace {

constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
TvTraversalRoot {
  id: root
  property var changes: []
  property var submits: []
  property bool showField: true
  property alias controller: ctl
  readonly property Item field: loader.item
  AppPaletteScope.themeId: "dark_blue"
  TvTextController { id: ctl }
  Column {
    width: parent.width
    spacing: 12
    TvFocusable { objectName: "above"; width: 200; height: 40; autofocus: true }
    Loader {
      id: loader
      active: root.showField
      width: Math.min(root.width - 40, 480); height: 56
      sourceComponent: TvDeferredTextField {
        controller: ctl
        label: "Server"
        onChanged: (text) => root.changes = root.changes.concat([text])
        onSubmitted: (text) => root.submits = root.submits.concat([text + (editing ? ":editing" : ":rest")])
      }
    }
    TvFocusable { objectName: "below"; width: 200; height: 40 }
  }
}
)";

class TvDeferredTextFieldTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    TvOnScreenKeyboard::setRequestForTesting([this] { ++m_keyboardRequests; });
    m_scene = std::make_unique<test::QmlScene>(kScene, GetParam(), 720);
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    m_root = m_scene->root();
    m_window = &m_scene->window();
    ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("above"); }, 3000));
    test::pressKey(*m_window, Qt::Key_Down);
    ASSERT_EQ(focused(), QStringLiteral("tvTextShell"));
  }
  void TearDown() override {
    TvOnScreenKeyboard::setRequestForTesting({});
    EXPECT_TRUE(m_scene->warnings().isEmpty()) << m_scene->warnings().join(u'\n').toStdString();
  }

  QString focused() const { return test::activeFocusName(*m_window); }
  QObject* controller() const { return m_root->property("controller").value<QObject*>(); }
  QString text() const { return controller()->property("text").toString(); }
  bool editing() const {
    auto* field = m_root->property("field").value<QQuickItem*>();
    return field != nullptr && field->property("editing").toBool();
  }
  QString list(const char* name) const { return m_root->property(name).toStringList().join(u'|'); }
  void openEditor(int key = Qt::Key_Return, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    test::pressKey(*m_window, key, modifiers);
    ASSERT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("tvTextField"); }, 3000));
  }

  std::unique_ptr<test::QmlScene> m_scene;
  QQuickItem* m_root = nullptr;
  QQuickWindow* m_window = nullptr;
  int m_keyboardRequests = 0;
};

TEST_P(TvDeferredTextFieldTest, ArrowsCrossTheRestingFieldWithoutOpeningIt) {
  test::pressKey(*m_window, Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("below"));
  test::pressKey(*m_window, Qt::Key_Up);
  EXPECT_EQ(focused(), QStringLiteral("tvTextShell"));
  test::pressKey(*m_window, Qt::Key_Up);
  EXPECT_EQ(focused(), QStringLiteral("above"));
  ASSERT_TRUE(test::waitForFrames(*m_window, 3));
  EXPECT_FALSE(editing());
  EXPECT_EQ(m_keyboardRequests, 0);
}

TEST_P(TvDeferredTextFieldTest, EachOkKeyOpensFocusFirstThenTheKeyboard) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
  };
  const Case cases[] = {{Qt::Key_Return, Qt::NoModifier},
                        {Qt::Key_Enter, Qt::KeypadModifier},
                        {Qt::Key_Select, Qt::NoModifier},
                        {Qt::Key_Space, Qt::NoModifier}};
  int expectedRequests = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(focused(), QStringLiteral("tvTextShell")) << c.key;
    int requestsWhenFocused = -1;
    QMetaObject::Connection watch =
        QObject::connect(m_window, &QQuickWindow::activeFocusItemChanged, [&] {
          if (focused() == QStringLiteral("tvTextField")) requestsWhenFocused = m_keyboardRequests;
        });
    test::pressKey(*m_window, c.key, c.modifiers);
    EXPECT_TRUE(editing()) << c.key;
    EXPECT_NE(focused(), QStringLiteral("tvTextField")) << "the editor is focused a frame later";
    EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("tvTextField"); }, 3000));
    EXPECT_EQ(requestsWhenFocused, expectedRequests) << "the keyboard waits for the next frame";
    ++expectedRequests;
    EXPECT_TRUE(test::waitUntil([&] { return m_keyboardRequests == expectedRequests; }, 3000))
        << c.key;
    QObject::disconnect(watch);
    test::pressKey(*m_window, Qt::Key_Escape);
    EXPECT_FALSE(editing());
  }
  EXPECT_EQ(list("submits"), QString());
}

TEST_P(TvDeferredTextFieldTest, BackKeysLeaveAtOnceAndKeepTheText) {
  const int backs[] = {Qt::Key_Escape, Qt::Key_Back, Qt::Key_Exit};
  QString typed;
  for (int back : backs) {
    openEditor();
    test::typeText(*m_window, QStringLiteral("ab"));
    typed += QStringLiteral("ab");
    EXPECT_EQ(text(), typed);
    test::pressKey(*m_window, back);
    EXPECT_FALSE(editing()) << back;
    EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("tvTextShell"); }, 3000));
    EXPECT_EQ(text(), typed) << "leaving keeps the value";
  }
  EXPECT_EQ(list("submits"), QString()) << "a Back key submits nothing";
  EXPECT_EQ(list("changes"), QStringLiteral("a|ab|aba|abab|ababa|ababab"));
  auto* resting = m_root->findChild<QQuickItem*>(QStringLiteral("restingText"));
  EXPECT_EQ(resting->property("text").toString(), typed);
}

TEST_P(TvDeferredTextFieldTest, BackspaceDeletesAndLeavesOnlyOnAnEmptyText) {
  openEditor();
  test::typeText(*m_window, QStringLiteral("ab"));
  test::pressKey(*m_window, Qt::Key_Backspace);
  EXPECT_EQ(text(), QStringLiteral("a"));
  EXPECT_TRUE(editing());
  test::pressKey(*m_window, Qt::Key_Backspace);
  EXPECT_EQ(text(), QString());
  EXPECT_TRUE(editing()) << "the key that empties the text still edits";
  test::pressKey(*m_window, Qt::Key_Backspace);
  EXPECT_FALSE(editing());
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("tvTextShell"); }, 3000));
  EXPECT_EQ(list("changes"), QStringLiteral("a|ab|a|"));
}

TEST_P(TvDeferredTextFieldTest, SubmitRunsOnceTheFieldIsBackAtRest) {
  openEditor(Qt::Key_Space);
  test::typeText(*m_window, QStringLiteral("x1"));
  test::pressKey(*m_window, Qt::Key_Return);
  EXPECT_EQ(list("submits"), QStringLiteral("x1:rest"));
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("tvTextShell"); }, 3000));
  test::pressKey(*m_window, Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("below")) << "the field does not trap the focus";
}

TEST_P(TvDeferredTextFieldTest, AClickOnTheRestingFieldOpensTheEditor) {
  auto* shell = m_root->findChild<QQuickItem*>(QStringLiteral("tvTextShell"));
  const QPointF centre = shell->mapToScene(QPointF(shell->width() / 2, shell->height() / 2));
  QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  EXPECT_TRUE(editing());
  EXPECT_TRUE(test::waitUntil([&] { return focused() == QStringLiteral("tvTextField"); }, 3000));
  EXPECT_TRUE(test::waitUntil([&] { return m_keyboardRequests == 1; }, 3000));
}

TEST_P(TvDeferredTextFieldTest, AFieldRemovedAfterOkRequestsNothing) {
  test::pressKey(*m_window, Qt::Key_Return);
  m_root->setProperty("showField", false);
  ASSERT_TRUE(test::waitForFrames(*m_window, 4));
  EXPECT_EQ(m_keyboardRequests, 0);
  EXPECT_NE(focused(), QStringLiteral("tvTextField"));
}

TEST_P(TvDeferredTextFieldTest, RestingTextShowsSpacesAsTheValueAndTagsLiterally) {
  auto* resting = m_root->findChild<QQuickItem*>(QStringLiteral("restingText"));
  const QColor hintColour = resting->property("color").value<QColor>();
  controller()->setProperty("text", QStringLiteral("   "));
  EXPECT_EQ(resting->property("text").toString(), QStringLiteral("   "));
  EXPECT_NE(resting->property("color").value<QColor>(), hintColour) << "spaces are a value";
  EXPECT_EQ(resting->property("textFormat").toInt(), Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(Widths, TvDeferredTextFieldTest, ::testing::Values(1280, 600));

TEST(TvDeferredTextFieldHint, HintTextThenDecorationHintThenLabelThenTail) {
  struct Case {
    const char* language;
    const char* hintText;
    const char* decorationHint;
    const char* label;
    const char* shown;
  };
  const Case cases[] = {
      {"en", "", "", "Server", "Server — OK to edit"},
      {"en", "", "", "", "OK to edit"},
      {"en", "", "Adresa serverului", "Server", "Adresa serverului"},
      {"en", "Caută", "Adresa serverului", "Server", "Caută"},
      {"ro", "", "", "Server", "Server — OK pentru editare"},
  };
  for (const Case& c : cases) {
    QmlAppStrings::instance()->setLanguageCode(QString::fromLatin1(c.language));
    EXPECT_EQ(TvDeferredTextFieldState::hintFor(QString::fromUtf8(c.hintText),
                                                QString::fromUtf8(c.decorationHint),
                                                QString::fromUtf8(c.label)),
              QString::fromUtf8(c.shown));
  }
  QmlAppStrings::instance()->setLanguageCode(QStringLiteral("ro"));
}

}  // namespace
}  // namespace tarvio::ui
