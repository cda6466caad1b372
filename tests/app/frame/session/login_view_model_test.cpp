#include "frame/session/login_view_model.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;
using support::blockingWait;

namespace {

class LoginViewModelTest : public ::testing::Test, public FrameFixture {};

TEST_F(LoginViewModelTest, SignsInWithTheTypedFieldsAndShowsFailuresAsText) {
  auto c = makeContainer();
  LoginViewModel page(*c);
  EXPECT_FALSE(blockingWait(page.signInAndWait()));
  EXPECT_EQ(page.error(), ui::AppStrings().loginMissingFields());
  EXPECT_TRUE(panel.requests().empty());

  page.setServer(QString::fromStdString("  " + panel.baseUrl() + " "));
  page.setUsername(QString::fromUtf8(panel::test::kUser));
  page.setPassword("wrong");
  EXPECT_FALSE(blockingWait(page.signInAndWait()));
  EXPECT_FALSE(page.busy());
  EXPECT_EQ(page.error().toStdString(), *c->read(authProvider).error);

  page.setPassword(QString::fromUtf8(panel::test::kPassword));
  bool sawBusy = false;
  QObject::connect(&page, &LoginViewModel::changed, [&] { sawBusy = sawBusy || page.busy(); });
  EXPECT_TRUE(blockingWait(page.signInAndWait()));
  EXPECT_TRUE(sawBusy);
  EXPECT_EQ(c->read(authProvider).status, AuthStatus::authenticated);
  EXPECT_TRUE(page.error().isEmpty());
  EXPECT_TRUE(page.password().isEmpty());  // not kept once signed in
}

}  // namespace
