/*
 * Checks the entry of a four-digit PIN, first on PinEntryViewModel alone and then through the QML
 * dialog with its on-screen pad. Four digits complete a step; with confirmation on, a second four
 * must equal the first before the PIN is given out. Completion is handled later from the event
 * loop, so the model tests process events before they read a result. Closing gives an invalid
 * QVariant, shown as "none", while "open" means that nothing has been given yet.
 */
#include "ui/controls/pin_entry_view_model.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

#include "support/quick/qml_test_util.h"
#include "ui/controls/tv_focusable.h"

namespace tarvio::ui {
namespace {

// Feeds keys to the model and answers what finished() gave, or "open" while it has not.
struct PinRun {
  explicit PinRun(bool confirm) {
    model.setConfirmPin(confirm);
    model.setSubtitle(QStringLiteral("Alegeți un PIN de 4 cifre"));
    QObject::connect(&model, &PinEntryViewModel::finished,
                     [this](const QVariant& pin) { results.append(pin); });
  }
  // Events are processed once, after the whole list, so a step completed by the fourth digit ends
  // only then. A list should therefore not run past the end of a step.
  void keys(std::initializer_list<int> list, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int key : list) handled.append(model.handleKey(key, int(modifiers), false));
    QCoreApplication::processEvents();
  }
  QString result() const {
    if (results.isEmpty()) return QStringLiteral("open");
    // Reads the first result only; the number of results is checked separately.
    const QVariant pin = results.first();
    return pin.isValid() ? pin.toString() : QStringLiteral("none");
  }
  PinEntryViewModel model;
  QVariantList results;
  QList<bool> handled;
};

TEST(PinEntryViewModel, DigitsBackspaceAndClose) {
  struct Case {
    const char* name;
    bool confirm;
    std::vector<int> keys;
    Qt::KeyboardModifiers modifiers;
    const char* result;
  };
  // In the edit case Backspace finds nothing to remove, 1 and 2 are entered, Delete takes off the
  // 2, and 3, 4, 5 make it 1345. Delete thus works as Backspace does. The PIN stays text
  // throughout, which is what keeps the zeros of 0012.
  const Case cases[] = {
      {"leading zeros kept", false, {Qt::Key_0, Qt::Key_0, Qt::Key_1, Qt::Key_2}, {}, "0012"},
      {"keypad digits are digits",
       false,
       {Qt::Key_5, Qt::Key_5, Qt::Key_5, Qt::Key_5},
       Qt::KeypadModifier,
       "5555"},
      {"backspace on empty, then edits",
       false,
       {Qt::Key_Backspace, Qt::Key_1, Qt::Key_2, Qt::Key_Delete, Qt::Key_3, Qt::Key_4, Qt::Key_5},
       {},
       "1345"},
      {"escape closes with none", false, {Qt::Key_1, Qt::Key_Escape}, {}, "none"},
      {"back closes with none", true, {Qt::Key_1, Qt::Key_Back}, {}, "none"},
      {"three digits stay open", false, {Qt::Key_1, Qt::Key_2, Qt::Key_3}, {}, "open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PinRun run(c.confirm);
    // One key per call, so events are processed between keys as they would be with a person
    // typing.
    for (int key : c.keys) run.keys({key}, c.modifiers);
    EXPECT_EQ(run.result(), QString::fromLatin1(c.result));
    EXPECT_FALSE(run.handled.contains(false)) << "every key of the dialog is consumed";
    EXPECT_LE(run.results.size(), 1);
  }
  PinRun other(false);
  // A false return leaves the key for others to handle, which lets the arrows move the focus.
  EXPECT_FALSE(other.model.handleKey(Qt::Key_Right, 0, false)) << "arrows go on to the pad";
  EXPECT_FALSE(other.model.handleKey(Qt::Key_5, 0, true)) << "repeats are left alone";
  // Still zero, so the repeated 5 was not entered either.
  EXPECT_EQ(other.model.digitCount(), 0);
}

TEST(PinEntryViewModel, FifthDigitIgnoredBeforeCompletion) {
  PinRun run(false);
  // Calls the model directly instead of through keys(), so no events run in between and the 9
  // arrives while the completed 1234 is still waiting.
  for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_9})
    run.model.handleKey(key, 0, false);
  EXPECT_EQ(run.model.digitCount(), 4);
  EXPECT_TRUE(run.results.isEmpty()) << "completion waits for the current step to end";
  QCoreApplication::processEvents();
  EXPECT_EQ(run.result(), QStringLiteral("1234"));
}

TEST(PinEntryViewModel, ConfirmationMismatchThenMatch) {
  PinRun run(true);
  run.keys({Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4});
  EXPECT_EQ(run.model.instruction(), QStringLiteral("Confirmați PIN-ul"));
  EXPECT_EQ(run.model.digitCount(), 0);
  // 1235 differs from 1234, so both entries are dropped and the first step starts over, with the
  // subtitle as the instruction again.
  run.keys({Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_5});
  EXPECT_EQ(run.result(), QStringLiteral("open"));
  EXPECT_EQ(run.model.error(), QStringLiteral("PIN-urile nu coincid"));
  EXPECT_EQ(run.model.digitCount(), 0);
  EXPECT_EQ(run.model.instruction(), QStringLiteral("Alegeți un PIN de 4 cifre"));
  run.keys({Qt::Key_7});
  EXPECT_TRUE(run.model.error().isEmpty()) << "the first digit after a mismatch clears it";
  // The 7 that cleared the error already counts, so three more complete the first step.
  run.keys({Qt::Key_7, Qt::Key_7, Qt::Key_7});
  EXPECT_EQ(run.model.instruction(), QStringLiteral("Confirmați PIN-ul"));
  run.keys({Qt::Key_7, Qt::Key_7, Qt::Key_7, Qt::Key_7});
  EXPECT_EQ(run.result(), QStringLiteral("7777"));
}

// The root item keeps the last result and counts the signals, so a test can read both as
// properties. An invalid QVariant reaches the handler as undefined and is stored as "none".
constexpr char kDialogScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  id: root
  property var result: "open"
  property int results: 0
  property alias dialog: pinDialog
  PinEntryDialog {
    id: pinDialog
    title: "Setare PIN"; subtitle: "<img src=\"http://127.0.0.1:9/x.png\">"; confirmPin: true
    onFinished: (pin) => { root.result = pin === undefined ? "none" : pin; root.results++ }
  }
}
)";

class PinEntryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<test::QmlScene>(kDialogScene, 1280, 720);
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    m_root = m_scene->root();
    m_window = &m_scene->window();
  }

  void TearDown() override {
    EXPECT_TRUE(m_scene->warnings().isEmpty()) << m_scene->warnings().join(u'\n').toStdString();
  }
  void open() {
    QObject* dialog = m_root->property("dialog").value<QObject*>();
    QMetaObject::invokeMethod(dialog, "open");
    // Waits for the focus to reach "1", since the tests count their arrow presses from that key.
    ASSERT_TRUE(test::waitUntil([&] { return focusedName() == QStringLiteral("pinKey1"); }, 3000))
        << "focus on " << focusedName().toStdString();
  }
  QString focusedName() const { return test::activeFocusName(*m_window); }
  template <typename T>
  T* find(const char* name) const {
    // Searches the whole tree below the root and gives null when no object has that name and type.
    return m_root->findChild<T*>(QString::fromLatin1(name));
  }

  std::unique_ptr<test::QmlScene> m_scene;
  QQuickItem* m_root = nullptr;
  QQuickWindow* m_window = nullptr;
};

TEST_F(PinEntryDialogTest, PadAndKeysConfirmAPin) {
  open();
  QQuickItem* instruction = find<QQuickItem>("pinInstruction");
  ASSERT_NE(instruction, nullptr);
  EXPECT_EQ(instruction->property("text").toString(),
            QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">"));
  // As plain text the tag appears as written; read as rich text it would be an image to load.
  EXPECT_EQ(instruction->property("textFormat").toInt(), Qt::PlainText);

  // Pad: Right to "2", OK, Down to "5", OK; then digits typed on the keyboard.
  test::pressKey(*m_window, Qt::Key_Right);
  EXPECT_EQ(focusedName(), QStringLiteral("pinKey2"));
  test::pressKey(*m_window, Qt::Key_Return);
  test::pressKey(*m_window, Qt::Key_Down);
  EXPECT_EQ(focusedName(), QStringLiteral("pinKey5"));
  test::pressKey(*m_window, Qt::Key_Return);
  // The pad has given 2 and 5, so these two complete 2555 and the dialog asks for it again.
  test::pressKey(*m_window, Qt::Key_5, Qt::KeypadModifier);
  test::pressKey(*m_window, Qt::Key_5);
  EXPECT_EQ(instruction->property("text").toString(), QStringLiteral("Confirmați PIN-ul"));
  // 2556 doesn't match, so the dialog stays open and both steps have to be repeated.
  for (int k : {Qt::Key_2, Qt::Key_5, Qt::Key_5, Qt::Key_6}) test::pressKey(*m_window, k);
  EXPECT_EQ(find<QQuickItem>("pinError")->property("text").toString(),
            QStringLiteral("PIN-urile nu coincid"));
  EXPECT_EQ(m_root->property("result").toString(), QStringLiteral("open"));
  // Seven digits: four choose 2555 and three begin the confirmation, which is not yet enough for a
  // result.
  for (int k : {Qt::Key_2, Qt::Key_5, Qt::Key_5, Qt::Key_5, Qt::Key_2, Qt::Key_5, Qt::Key_5})
    test::pressKey(*m_window, k);
  EXPECT_EQ(m_root->property("result").toString(), QStringLiteral("open"));
  test::pressKey(*m_window, Qt::Key_5);
  EXPECT_EQ(m_root->property("result").toString(), QStringLiteral("2555"));
  EXPECT_EQ(m_root->property("results").toInt(), 1);
}

TEST_F(PinEntryDialogTest, BackAndCloseKeyGiveNone) {
  open();
  test::pressKey(*m_window, Qt::Key_3);
  test::pressKey(*m_window, Qt::Key_Back);
  EXPECT_EQ(m_root->property("result").toString(), QStringLiteral("none"));
  open();
  // The 3 typed before Back must not survive into the next opening, so the first dot has to be
  // empty.
  EXPECT_EQ(find<QQuickItem>("pinDots")->childItems().first()->property("filled").toBool(), false)
      << "opened again from empty";
  // "✕" is the last key of the pad: Down three times, Right twice, OK.
  for (int k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
    test::pressKey(*m_window, k);
  EXPECT_EQ(focusedName(), QStringLiteral("pinKey✕"));
  test::pressKey(*m_window, Qt::Key_Return);
  // One result for each opening: the first from Back, the second from the pad's closing key.
  EXPECT_EQ(m_root->property("results").toInt(), 2);
  EXPECT_EQ(m_root->property("result").toString(), QStringLiteral("none"));
}

}  // namespace
}  // namespace tarvio::ui
