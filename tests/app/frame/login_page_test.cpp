/*
 * Loads the login page into a window and drives it with key presses alone, checking both the page
 * and the LoginViewModel behind it. Typed text goes through the focused field into the model,
 * Return starts a login against the test panel, and the result comes back as a session or as an
 * error on the page. Keys go to whatever has the focus, so each test waits for a focused item
 * first, and the order of Tab and Down presses matters.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/frame/frame_test_fixture.h"
#include "frame/session/login_view_model.h"
#include "support/quick/qml_test_util.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;

namespace {

class LoginPageTest : public ::testing::Test, public FrameFixture {};

// Types ASCII text as single key presses (QTest has no keyClicks for a QWindow).
void type(QWindow* window, const std::string& text) {
  // Each char becomes one key press, so a character of several bytes would be split; that is why
  // the text has to be ASCII.
  for (char ch : text) QTest::keyClick(window, ch);
}

TEST_F(LoginPageTest, TheKeyboardAloneSignsIn) {
  auto c = makeContainer();
  // Made before the engine and the page. Locals are destroyed in reverse order, so the model
  // outlives the page that points to it.
  LoginViewModel model(*c);
  auto engine = tarvio::test::makeQmlEngine();
  QQuickWindow window;
  window.resize(1024, 640);
  QQmlComponent component(engine.get(), QUrl("qrc:/Tarvio/Frame/LoginPage.qml"));
  std::unique_ptr<QObject> made(
      component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
  ASSERT_TRUE(made) << component.errorString().toStdString();
  auto* page = qobject_cast<QQuickItem*>(made.get());
  // Gives the page a place in the scene, not an owner: `made` still deletes it, and does so before
  // the window goes. The size has to be set as well, as the new parent does not resize it.
  page->setParentItem(window.contentItem());
  page->setSize(window.size());
  window.show();
  window.requestActivate();
  // Without a focused item the first characters of the address would be lost.
  ASSERT_TRUE(waitFor([&] { return window.activeFocusItem() != nullptr; }));

  type(&window, panel.baseUrl());
  QTest::keyClick(&window, Qt::Key_Tab);
  type(&window, panel::test::kUser);
  QTest::keyClick(&window, Qt::Key_Down);
  type(&window, "wrong");
  QTest::keyClick(&window, Qt::Key_Return);
  // busy is false before an attempt too, so the error text is what shows that this one has ended.
  ASSERT_TRUE(waitFor([&] { return !model.busy() && !model.error().isEmpty(); }));
  auto* error = page->findChild<QQuickItem*>("error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->property("text").toString(), model.error());
  // As plain text, markup inside a message is shown as it stands and not rendered.
  EXPECT_EQ(error->property("textFormat").toInt(), 0);  // Text.PlainText
  EXPECT_EQ(model.server().toStdString(), panel.baseUrl());
  EXPECT_EQ(model.username().toStdString(), panel::test::kUser);

  // Five presses for the five letters of "wrong". The focus is still in the password field after
  // the failed try, and the address and user name are kept, so nothing else is typed again.
  for (int i = 0; i < 5; ++i) QTest::keyClick(&window, Qt::Key_Backspace);
  type(&window, panel::test::kPassword);
  QTest::keyClick(&window, Qt::Key_Tab);  // to the button; Enter there signs in too
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return c->read(authProvider).status == AuthStatus::authenticated; }));
}

// With the keys alone: Enter on empty fields shows what is missing; the next try takes the text
// off the page at once and the focus stays on the page.
TEST_F(LoginPageTest, TheLastErrorLeavesThePageWhenTheNextTryStarts) {
  auto c = makeContainer();
  LoginViewModel model(*c);
  auto engine = tarvio::test::makeQmlEngine();
  QQuickWindow window;
  window.resize(1024, 640);
  QQmlComponent component(engine.get(), QUrl("qrc:/Tarvio/Frame/LoginPage.qml"));
  std::unique_ptr<QObject> made(
      component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
  ASSERT_TRUE(made) << component.errorString().toStdString();
  auto* page = qobject_cast<QQuickItem*>(made.get());
  page->setParentItem(window.contentItem());
  page->setSize(window.size());
  window.show();
  window.requestActivate();
  ASSERT_TRUE(waitFor([&] { return window.activeFocusItem() != nullptr; }));
  auto* error = page->findChild<QQuickItem*>("error");
  ASSERT_NE(error, nullptr);
  // Reads what a user sees: a hidden error item counts as empty, whatever text it still holds.
  const auto shownError = [&] {
    return error->isVisible() ? error->property("text").toString() : QString();
  };

  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(shownError(), model.error());
  EXPECT_FALSE(shownError().isEmpty());

  // A hanging answer keeps the model busy for as long as the test looks at the page.
  panel.setFault("/player_api.php", test_panel::PanelFault::hanging());
  type(&window, panel.baseUrl());
  QTest::keyClick(&window, Qt::Key_Tab);
  type(&window, panel::test::kUser);
  QTest::keyClick(&window, Qt::Key_Down);
  type(&window, panel::test::kPassword);
  QTest::keyClick(&window, Qt::Key_Return);
  // A request at the panel shows that the login got past the check for missing fields and is now
  // held by the fault.
  ASSERT_TRUE(waitFor([&] { return model.busy() && !panel.requests().empty(); }));
  EXPECT_EQ(shownError(), QString()) << "nothing of the last try while this one runs";
  QQuickItem* focused = window.activeFocusItem();
  EXPECT_TRUE(focused == page || page->isAncestorOf(focused)) << "the focus stays on the page";

  panel.releaseHangs();
  ASSERT_TRUE(waitFor([&] { return !model.busy(); }));
  EXPECT_EQ(shownError(), model.error());
  // The message after the release has to belong to this try, not to the first one with its empty
  // fields.
  EXPECT_NE(model.error(), ui::AppStrings().loginMissingFields());
}

}  // namespace
