/*
 * Checks that a request to exit reads the settings, asks where they call for it, stores a ticked
 * box and then exits, in that order. The first half runs ExitConfirmation over three fakes that
 * write to one shared Journal, so a whole run reads as a line such as "read asked stored exit".
 * The second half puts QmlExitDialog over the QML dialog and answers it with key presses. Both
 * wait for the coroutines with blockingWait, during which timers and key events still have to be
 * delivered.
 */
#include "ui/controls/exit_confirmation.h"

#include <chrono>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "ui/controls/qml_exit_dialog.h"

namespace tarvio::ui {
namespace {

using namespace std::chrono_literals;

// Records what happened in order; the store takes a while, so an exit not awaiting it shows.
struct Journal {
  QStringList events;
};

class FakePreferences : public ExitConfirmation::Preferences {
 public:
  FakePreferences(Journal& journal, ExitConfirmation::Settings settings)
      : m_journal(journal), m_settings(settings) {}
  ExitConfirmation::Settings current() const override {
    // Logged on each call, so reading the settings twice in one request would show as a second
    // "read".
    m_journal.events.append(QStringLiteral("read"));
    return m_settings;
  }
  QCoro::Task<void> setSkipExitConfirm(bool skip) override {
    // Without this pause the store would finish at once, and "stored" could come before "exit"
    // even if nobody awaited it.
    co_await QCoro::sleepFor(20ms);
    m_settings.skipExitConfirm = skip;
    m_journal.events.append(QStringLiteral("stored"));
  }

 private:
  Journal& m_journal;
  ExitConfirmation::Settings m_settings;
};

// Answers immediately with the value it was given; nullopt plays a dialog closed without a choice.
class FakeDialog : public ExitConfirmation::Dialog {
 public:
  FakeDialog(Journal& journal, std::optional<ExitConfirmation::Answer> answer)
      : m_journal(journal), m_answer(answer) {}
  QCoro::Task<std::optional<ExitConfirmation::Answer>> ask() override {
    m_journal.events.append(QStringLiteral("asked"));
    const std::optional<ExitConfirmation::Answer> answer = m_answer;
    co_return answer;
  }

 private:
  Journal& m_journal;
  std::optional<ExitConfirmation::Answer> m_answer;
};

class FakeExit : public ExitConfirmation::Exit {
 public:
  explicit FakeExit(Journal& journal) : m_journal(journal) {}
  QCoro::Task<void> exitApplication() override {
    m_journal.events.append(QStringLiteral("exit"));
    co_return;
  }

 private:
  Journal& m_journal;
};

TEST(ExitConfirmation, AsksStoresAndExits) {
  using Answer = ExitConfirmation::Answer;
  struct Case {
    const char* name;
    double width;
    ExitConfirmation::Settings settings;
    std::optional<Answer> answer;
    const char* events;
  };
  // Settings are written as confirmation on, then skip; answers as yes, then don't ask again. At
  // width 600 either switch is enough to avoid the dialog, while at 1280 it appears although both
  // say skip. The cases that exit at once carry a "no", so a dialog shown by mistake would add
  // "asked" and also lose "exit".
  const Case cases[] = {
      {"narrow, confirmation off: exits at once",
       600,
       {false, false},
       Answer{false, false},
       "read exit"},
      {"narrow, skip stored: no dialog", 600, {true, true}, Answer{false, false}, "read exit"},
      {"wide, both switches say skip: still asks",
       1280,
       {false, true},
       Answer{false, false},
       "read asked"},
      {"ticked and no: nothing stored, stays open",
       600,
       {true, false},
       Answer{false, true},
       "read asked"},
      {"ticked and yes: stored before the exit",
       1280,
       {true, false},
       Answer{true, true},
       "read asked stored exit"},
      {"dismissed: counts as no", 600, {true, false}, std::nullopt, "read asked"},
      {"yes unticked: exits without a store",
       719,
       {true, false},
       Answer{true, false},
       "read asked exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, and declared before the fakes because they keep references to it.
    Journal journal;
    FakePreferences preferences(journal, c.settings);
    FakeDialog dialog(journal, c.answer);
    FakeExit exit(journal);
    ExitConfirmation confirmation(preferences, dialog, exit);
    // Returns once the whole request has finished, so the journal is complete when it is compared.
    support::blockingWait(confirmation.requestExit(c.width));
    EXPECT_EQ(journal.events.join(u' '), QString::fromLatin1(c.events));
  }
}

constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Ui 1.0
Item {
  property alias dialog: exitDialog
  ExitConfirmDialog { id: exitDialog }
}
)";

class ExitConfirmDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_scene = std::make_unique<test::QmlScene>(kScene, 1280, 720);
    // Stops the set-up when the QML fails to load, before the root is used below.
    ASSERT_TRUE(m_scene->root()) << m_scene->error().toStdString();
    m_root = m_scene->root();
    m_window = &m_scene->window();
    m_dialog = std::make_unique<QmlExitDialog>(m_root->property("dialog").value<QObject*>());
  }

  void TearDown() override {
    // A QML warning fails the test even when its own checks passed.
    EXPECT_TRUE(m_scene->warnings().isEmpty()) << m_scene->warnings().join(u'\n').toStdString();
  }
  QString focusedName() const { return test::activeFocusName(*m_window); }
  // Starts the question, then presses the keys once the dialog has its focus.
  std::optional<ExitConfirmation::Answer> askWithKeys(const std::vector<int>& keys,
                                                      QStringList* focusTrail = nullptr) {
    // The keys have to be queued before ask() is waited on, since that wait ends only with an
    // answer. They are held back until "exitNo" has the focus, because an earlier press would not
    // reach the dialog's buttons.
    QTimer::singleShot(0, [this, keys, focusTrail] {
      EXPECT_TRUE(test::waitUntil([&] { return focusedName() == QStringLiteral("exitNo"); }, 3000))
          << "focus on " << focusedName().toStdString();
      for (int key : keys) {
        test::pressKey(*m_window, key);
        // Taken after each key, so entry n is where the focus stood once key n was handled.
        if (focusTrail) focusTrail->append(focusedName());
      }
    });
    return support::blockingWait(m_dialog->ask());
  }

  std::unique_ptr<test::QmlScene> m_scene;
  QQuickItem* m_root = nullptr;
  QQuickWindow* m_window = nullptr;
  // Declared after the scene and so destroyed before it, as it was built on an object from that
  // scene.
  std::unique_ptr<QmlExitDialog> m_dialog;
};

TEST_F(ExitConfirmDialogTest, KeysTickTheBoxAndAnswer) {
  QStringList trail;
  // Up goes from No to the box, Return ticks it, Down goes back to No, Right moves to Yes and
  // Return answers.
  const auto answer = askWithKeys(
      {Qt::Key_Up, Qt::Key_Return, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}, &trail);
  // The fifth entry is left out: by then the question is answered and the focus is not part of the
  // check.
  EXPECT_EQ(trail.mid(0, 4), (QStringList{"exitDontAsk", "exitDontAsk", "exitNo", "exitYes"}));
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->yes);
  EXPECT_TRUE(answer->dontAskAgain);
  EXPECT_EQ(m_root->findChild<QObject*>(QStringLiteral("exitTitle"))->property("text").toString(),
            QStringLiteral("Închide aplicația"));

  // Asks again on the same dialog; Return alone gives No, which holds the focus at the start.
  const auto no = askWithKeys({Qt::Key_Return});
  ASSERT_TRUE(no.has_value());
  EXPECT_FALSE(no->yes);
  EXPECT_FALSE(no->dontAskAgain) << "the box starts cleared each time";

  // Escape gives no value at all, which differs from an answer whose yes is false.
  EXPECT_FALSE(askWithKeys({Qt::Key_Escape}).has_value()) << "gone without an answer";
}

}  // namespace
}  // namespace tarvio::ui
