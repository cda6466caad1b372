/*
 * Drives the profile screen through its view model, its focus and key presses, after a real
 * sign-in to the loopback panel. A test calls signIn(), which builds the container, the session
 * and the router, and then show(), which puts the page over that container. Account data arrive
 * asynchronously, so checks wait for the model, the router or the session state before they read
 * results. The colour rules are first checked alone, without a window.
 */
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/settings_page_scene.h"
#include "data/app_version.h"
#include "frame/common/service_scope.h"
#include "frame/routes/router_providers.h"
#include "frame/session/account_snapshot_provider.h"
#include "frame/startup/startup_providers.h"
#include "settings/account_panel_rows.h"
#include "settings/profile_view_model.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_shell_scope.h"

// The profile screen and its account card on an offscreen window, signed in to the loopback
// panel's accounts over a temporary database.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using settings::AccountPanelRows;
using support::blockingWait;

// The status comparison ignores case but not blanks: "Active " with a trailing blank is orange,
// like the empty status.
TEST(AccountPanelRows, StatusAndExpiryColours) {
  EXPECT_EQ(AccountPanelRows::statusTone("Active"), QStringLiteral("green"));
  EXPECT_EQ(AccountPanelRows::statusTone("ACTIVE"), QStringLiteral("green"));
  EXPECT_EQ(AccountPanelRows::statusTone("active"), QStringLiteral("green"));
  EXPECT_EQ(AccountPanelRows::statusTone("Expired"), QStringLiteral("orange"));
  EXPECT_EQ(AccountPanelRows::statusTone(""), QStringLiteral("orange"));
  EXPECT_EQ(AccountPanelRows::statusTone("Active "), QStringLiteral("orange"));
  // The rows stand on both sides of each limit: up to 1 day is red, 2 and 3 are orange, 4 to 7
  // amber, and from 8 on the tone is primary, as it is without an expiry.
  const std::pair<std::optional<std::int64_t>, const char*> expiries[] = {
      {std::nullopt, "primary"},
      {0, "red"},
      {1, "red"},
      {2, "orange"},
      {3, "orange"},
      {4, "amber"},
      {7, "amber"},
      {8, "primary"},
      {400, "primary"},
  };
  for (const auto& [days, tone] : expiries) {
    EXPECT_EQ(AccountPanelRows::expiryTone(days), QString::fromLatin1(tone))
        << (days ? std::to_string(*days) : "none");
  }
}

// Holds one signed-in container and at most one shown page at a time. The page is built over the
// container, so signIn() must come before show(), and the page must go before the container ends.
class ProfileScreenTest : public ::testing::Test, public FrameFixture {
 protected:
  void TearDown() override {
    shown.reset();
    if (container) endAndSettle(container);
  }
  // Signs in to a panel account of its own.
  void signIn(test_panel::TestAccount account) {
    // The panel must know the account before the login below asks for it.
    panel.addAccount(account);
    container = makeContainer();
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider)
            .loginFromResolvedCredentials(credentialsOf(account.username, account.password))));
    // Sign-in, content cache and splash exit are all done before the router is first read, so it
    // starts from a finished start-up and can go to the profile route.
    frame::markContentCacheReady(*container);
    frame::markSplashExitReady(*container);
    router = container->read(frame::appRouterProvider);
    router->go("/home");
    router->go("/profile");
  }
  void show() {
    shown = std::make_unique<settings::test::ShownSettingsPage>(*container, "ProfileScreen");
    ASSERT_TRUE(shown->problems().empty()) << shown->problems();
    page = shown->page();
    // The first callback counts the requests to move to the rail, so a test can see that Left
    // asked for it without a rail being there.
    ui::TvShellScope::install(shown->root(),
                              ui::TvShellController([this] { ++railRequests; }, [] {}));
    model = shown->model<settings::ProfileViewModel>();
    ASSERT_TRUE(model);
  }
  QString value(int row) const { return model->rowList().at(row).value; }
  QString tone(int row) const { return model->rowList().at(row).tone; }
  // The extra hour keeps the count of whole days steady while the test runs. With 8 days the
  // expiry still counts as 8 a few seconds later; without the hour it would fall to 7 and turn
  // from primary to amber.
  static std::int64_t inDays(int days) {
    return static_cast<std::int64_t>(std::time(nullptr)) + days * 86400LL + 3600;
  }
  QString focused() const { return tarvio::test::activeFocusName(shown->window()); }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<settings::test::ShownSettingsPage> shown;
  // page and model are found through the shown page and set again by show(), so they must not be
  // used after shown.reset().
  QQuickItem* page = nullptr;
  settings::ProfileViewModel* model = nullptr;
  int railRequests = 0;
};

TEST_F(ProfileScreenTest, TheCardOfEachKindOfAccount) {
  struct Case {
    test_panel::TestAccount account;
    const char* status;
    const char* statusTone;
    const char* package;
    const char* expiryTone;
    const char* expiryLabel = nullptr;  // checked where given
  };
  // The "in" accounts meet the colour limits through the real summary. "in1" also shows that the
  // status keeps the panel's spelling while its tone ignores case. An expDate of 0 means no
  // expiry, hence primary, and a past date is red like the last day.
  const Case cases[] = {
      {{.username = "in3", .password = "p", .expDate = inDays(3)},
       "Active",
       "green",
       "Standard",
       "orange"},
      {{.username = "in7", .password = "p", .expDate = inDays(7)},
       "Active",
       "green",
       "Standard",
       "amber"},
      {{.username = "in8", .password = "p", .expDate = inDays(8)},
       "Active",
       "green",
       "Standard",
       "primary"},
      {{.username = "in1", .password = "p", .status = "active", .expDate = inDays(1)},
       "active",
       "green",
       "Standard",
       "red"},
      {{.username = "old", .password = "p", .status = "Expired", .expDate = inDays(-5)},
       "Expired",
       "orange",
       "Standard",
       "red"},
      {{.username = "trial", .password = "p", .expDate = 0, .trial = true},
       "Active",
       "green",
       "Trial",
       "primary"},
      {{.username = "forever", .password = "p", .expDate = 0},
       "Active",
       "green",
       "Standard",
       "primary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account.username);
    // The previous case's page and container go in the same order as in TearDown, so no state of
    // one account reaches the next.
    shown.reset();
    if (container) endAndSettle(container);
    signIn(c.account);
    show();
    // The rows are read by index, so the account must have arrived and the count must fit before
    // value() and tone() are used.
    ASSERT_TRUE(waitFor([&] { return model->hasAccount(); }));
    ASSERT_EQ(model->rowList().size(), 5U);
    EXPECT_EQ(value(0), QString::fromLatin1(c.status));
    EXPECT_EQ(tone(0), QString::fromLatin1(c.statusTone));
    EXPECT_EQ(value(1), QString::fromLatin1(c.package));
    EXPECT_EQ(tone(2), QString::fromLatin1(c.expiryTone));
    EXPECT_EQ(value(3).toStdString(), data::kAppVersion);
    EXPECT_EQ(value(4), QStringLiteral("stable"));
    if (c.expiryLabel) {
      EXPECT_EQ(value(2), QString::fromLatin1(c.expiryLabel));
    }
  }
}

TEST_F(ProfileScreenTest, SignOutIsFocusedLeftGoesToTheRailOkLeadsToSignIn) {
  signIn({.username = "user1", .password = "p"});
  show();
  ASSERT_TRUE(waitFor([&] { return focused() == QStringLiteral("signOut"); }))
      << "focused: " << focused().toStdString();
  tarvio::test::pressKey(shown->window(), Qt::Key_Left);
  EXPECT_EQ(railRequests, 1);
  // The callback only counts, so nothing takes the focus away and the Return below still reaches
  // the button.
  EXPECT_EQ(focused(), QStringLiteral("signOut"));
  tarvio::test::pressKey(shown->window(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return router->top().name == "login"; }));
  EXPECT_FALSE(model->hasSession()) << "without a session only the progress circle shows";
}

TEST_F(ProfileScreenTest, AFailedSummaryShowsAccountAndItsTextAndSignOutStillWorks) {
  // The sign-in comes first, with the table still there, so that only the summary meets the
  // missing table.
  signIn({.username = "user1", .password = "p"});
  // The summary reads the stored update channel: an unreadable table fails it.
  blockingWait(database->database())->exec("DROP TABLE app_update_settings");
  // A summary may already have been built during the sign-in; invalidating it forces a new read,
  // which now fails.
  container->invalidate(frame::accountSnapshotProvider);
  show();
  ASSERT_TRUE(waitFor([&] { return !model->accountError().isEmpty(); }));
  EXPECT_TRUE(model->accountError().startsWith(QStringLiteral("Account: ")));
  // The prefix "Account: " has 9 characters, so a longer text proves that a reason follows it.
  EXPECT_GT(model->accountError().size(), 9);
  EXPECT_FALSE(model->hasAccount());
  const auto errors = tarvio::test::visualItemsNamed(page, QStringLiteral("accountError"));
  ASSERT_FALSE(errors.isEmpty());
  EXPECT_TRUE(errors.first()->isVisible());
  ASSERT_TRUE(waitFor([&] { return focused() == QStringLiteral("signOut"); }));
  tarvio::test::pressKey(shown->window(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return router->top().name == "login"; }));
}

TEST_F(ProfileScreenTest, ASignOutOutlivesTheScreenThatStartedIt) {
  signIn({.username = "user1", .password = "p"});
  show();
  ASSERT_TRUE(waitFor([&] { return focused() == QStringLiteral("signOut"); }));
  tarvio::test::pressKey(shown->window(), Qt::Key_Return);
  shown.reset();  // the screen goes while the sign-out runs
  // The model went with the screen, so the end of the sign-out is read from the container's
  // session state.
  ASSERT_TRUE(waitFor([&] {
    return container->read(frame::authProvider).status == frame::AuthStatus::unauthenticated;
  }));
  // The redirect may come after the state change, so the event loop gets a little more time before
  // the route is checked.
  spin(50);
  EXPECT_EQ(router->top().name, "login") << "the redirect leaves the signed-out page";
}

}  // namespace
