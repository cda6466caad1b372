/*
 * Drives the sign-in state of a container against a local test panel and compares the published
 * AuthState with what the database, the keyring and the panel's request list then hold. The
 * fixture's panel, store and database outlive a container, so signInEarlier() can leave an account
 * behind with one container and a test can restore it with the next through bootstrap(). Faults
 * set on the panel and modes set on the store pick the failure under test. Calls are waited for
 * with blockingWait; work that goes on in the background afterwards needs waitFor or spin.
 */
#include "frame/session/auth_notifier.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "data/errors/user_facing_error.h"
#include "data/errors/xtream_api_exception.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using frame::test::FrameFixture;
using support::blockingWait;
using test_panel::PanelFault;

namespace {

class AuthNotifierTest : public ::testing::Test, public FrameFixture {
 protected:
  // Signs in once through a container of its own, so the database and the keyring hold the
  // account as a previous run left them.
  void signInEarlier() {
    auto c = makeContainer();
    ASSERT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
    // Drops the requests of this sign-in, so a later count such as requests().size() == 1 covers
    // just the run under test.
    panel.clearRequests();
  }
  // Builds the keyring key from the panel's address and the user name, so a test can take the
  // password out of the keyring while the account row stays in the database.
  QString passwordKey() const {
    return data::SecureCredentialStore::passwordKey(
        "http://127.0.0.1:" + std::to_string(panel.port()), panel::test::kUser);
  }
};

TEST_F(AuthNotifierTest, TheStoredAccountSignsInBeforeAnyRequestThenThePanelAnswerReplacesIt) {
  signInEarlier();
  auto c = makeContainer();
  auto& auth = c->notifier(authProvider);
  std::vector<AuthStatus> statuses;
  auto sub = c->listen(authProvider,
                       [&](const auto&, const AuthState& s) { statuses.push_back(s.status); });
  // bootstrap() ends with the local restore and does not wait for the panel. The state is
  // therefore read straight after it, while the request list must still be empty.
  blockingWait(auth.bootstrap());
  const auto local = c->read(authProvider);
  ASSERT_EQ(local.status, AuthStatus::authenticated);
  EXPECT_TRUE(panel.requests().empty());
  EXPECT_FALSE(local.error);

  // The panel's answer leaves the status as it is and replaces the session, so the wait has to
  // look for another session and not for another status.
  ASSERT_TRUE(waitFor([&] { return c->read(authProvider).session != local.session; }));
  EXPECT_EQ(panel.requests().size(), 1u);
  const auto fresh = c->read(authProvider);
  EXPECT_EQ(fresh.status, AuthStatus::authenticated);
  EXPECT_EQ(fresh.session->account.serverInfo->timezone, "Europe/Bucharest");
  // Three notifications for two changes of status: loading, authenticated from the stored account,
  // then authenticated again when the panel has answered.
  EXPECT_EQ(statuses, (std::vector<AuthStatus>{AuthStatus::loading, AuthStatus::authenticated,
                                               AuthStatus::authenticated}));
}

TEST_F(AuthNotifierTest, WithoutAStoredPasswordTheUserIsSignedOutWithoutAnError) {
  signInEarlier();
  // The account row stays, so bootstrap() finds an account without a password for it. That counts
  // as signed out, not as a failure.
  blockingWait(store->remove(passwordKey()));
  auto c = makeContainer();
  blockingWait(c->notifier(authProvider).bootstrap());
  const auto s = c->read(authProvider);
  EXPECT_EQ(s.status, AuthStatus::unauthenticated);
  EXPECT_FALSE(s.session);
  EXPECT_FALSE(s.error);
}

TEST_F(AuthNotifierTest, AWrongPasswordFailsWithItsTextAndASecondTryStartsClean) {
  auto c = makeContainer();
  auto& auth = c->notifier(authProvider);
  EXPECT_FALSE(blockingWait(auth.loginFromResolvedCredentials(credentials("wrong"))));
  const auto failed = c->read(authProvider);
  EXPECT_EQ(failed.status, AuthStatus::unauthenticated);
  EXPECT_FALSE(failed.session);
  ASSERT_TRUE(failed.error);
  // An equal exception run through the same formatter gives the expected text, so the check
  // follows a change of wording. The search for "(AUTH-" then makes sure that the text carries its
  // code.
  const data::XtreamApiException refused(panel::XtreamApiClient::kAuthFailed, std::nullopt,
                                         data::XtreamFailureKind::auth);
  EXPECT_EQ(*failed.error, data::UserFacingError::message(refused, "auth"));
  EXPECT_NE(failed.error->find("(AUTH-"), std::string::npos);

  std::vector<AuthState> seen;
  auto sub = c->listen(authProvider, [&](const auto&, const AuthState& s) { seen.push_back(s); });
  EXPECT_TRUE(blockingWait(auth.loginFromResolvedCredentials(credentials())));
  // The second try publishes two states: first signed out with the old error gone, then signed in.
  // A loading status in between would make it three.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].status, AuthStatus::unauthenticated);
  EXPECT_FALSE(seen[0].error);
  EXPECT_EQ(seen[1].status, AuthStatus::authenticated);
}

TEST_F(AuthNotifierTest, AFailedRefreshKeepsTheSessionAndSetsTheError) {
  auto c = makeContainer();
  auto& auth = c->notifier(authProvider);
  ASSERT_TRUE(blockingWait(auth.loginFromResolvedCredentials(credentials())));
  const auto before = c->read(authProvider).session;
  // The fault is set after the sign-in, so it hits the refresh alone. A server error must not cost
  // the user a session that was good before.
  panel.setFault("/player_api.php", PanelFault::withStatus(500));
  blockingWait(auth.refresh());
  const auto after = c->read(authProvider);
  EXPECT_EQ(after.status, AuthStatus::authenticated);
  EXPECT_EQ(after.session, before);
  EXPECT_TRUE(after.error);
}

TEST_F(AuthNotifierTest, ASignOutDuringTheBackgroundRefreshStaysASignOut) {
  signInEarlier();
  // Holds the answer to the background refresh back for 600 ms, so the logout fits in between. The
  // 1200 ms wait at the end outlasts this delay.
  panel.setFault("/player_api.php", PanelFault::delayed(600ms));
  auto c = makeContainer();
  auto& auth = c->notifier(authProvider);
  blockingWait(auth.bootstrap());
  ASSERT_EQ(c->read(authProvider).status, AuthStatus::authenticated);
  // The logout has to wait until the panel has the request. Earlier, no answer would be under way
  // and the test would prove nothing.
  ASSERT_TRUE(waitFor([&] { return panel.requests().size() == 1; }));
  blockingWait(auth.logout());
  ASSERT_EQ(c->read(authProvider).status, AuthStatus::unauthenticated);
  spin(1200);  // the panel's late answer arrives and is dropped
  EXPECT_EQ(c->read(authProvider).status, AuthStatus::unauthenticated);
  EXPECT_FALSE(c->read(authProvider).session);
}

TEST_F(AuthNotifierTest, ALateSuccessAfterAbortBootstrapIsDropped) {
  signInEarlier();
  // An older file's password column, and a keyring that does not answer: the local restore
  // waits out the read time-out, then signs in from the column — after the abort.
  blockingWait(store->remove(passwordKey()));
  auto db = blockingWait(database->database());
  db->execute("UPDATE accounts SET password = ?", std::string(panel::test::kPassword));
  readTimeout = 300ms;
  store->setMode(support::secure_store::InMemorySecureStore::Mode::hang);
  auto c = makeContainer();
  auto& auth = c->notifier(authProvider);
  // Started but not awaited, because the abort has to come while the restore still waits for the
  // keyring. The abort's text becomes the error, and the session found later must not replace it.
  auto running = auth.bootstrap();
  auth.abortBootstrap("Serverul IPTV nu răspunde.");
  blockingWait(std::move(running));
  // Leaves time for a state published after bootstrap() has ended; the one set by the abort must
  // still stand.
  spin(200);
  const auto s = c->read(authProvider);
  EXPECT_EQ(s.status, AuthStatus::unauthenticated);
  EXPECT_FALSE(s.session);
  EXPECT_EQ(s.error, "Serverul IPTV nu răspunde.");
}

TEST_F(AuthNotifierTest, WithoutAKeyringTheSignInSaysSoAndStoresNothing) {
  store->setMode(support::secure_store::InMemorySecureStore::Mode::noKeyring);
  auto c = makeContainer();
  EXPECT_FALSE(blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
  EXPECT_EQ(c->read(authProvider).error, ui::AppStrings().loginNoKeyring().toStdString());
  auto db = blockingWait(database->database());
  // A sign-in whose password cannot be kept must not leave an account row behind, or the next
  // start would find an account it cannot sign in.
  EXPECT_EQ(std::get<std::int64_t>(*db->queryValue("SELECT COUNT(*) FROM accounts")), 0);
}

TEST_F(AuthNotifierTest, AKeyringThatNeverAnswersIsNamedAndNothingIsStored) {
  // The panel accepts the password; the keyring takes the write and never answers it.
  store->setMode(support::secure_store::InMemorySecureStore::Mode::hang);
  auto c = makeContainer();
  // Comes back with false while the store is still silent, so the sign-in has to give up on the
  // write by itself.
  EXPECT_FALSE(blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
  EXPECT_EQ(panel.requests("/player_api.php").size(), 1u);
  const auto s = c->read(authProvider);
  EXPECT_EQ(s.status, AuthStatus::unauthenticated);
  EXPECT_FALSE(s.session);
  EXPECT_EQ(s.error, ui::AppStrings().loginKeyringNoAnswer().toStdString());
  auto db = blockingWait(database->database());
  EXPECT_EQ(std::get<std::int64_t>(*db->queryValue("SELECT COUNT(*) FROM accounts")), 0);
  // The late answer of the hung write leaves the account unsaved too.
  store->release();
  spin(100);
  EXPECT_EQ(std::get<std::int64_t>(*db->queryValue("SELECT COUNT(*) FROM accounts")), 0);
}

TEST_F(AuthNotifierTest, ThePasswordGoesOnlyToTheTypedPanelAndTheCachedRoutes) {
  test_panel::TestPanel route;
  route.addAccount({.username = panel::test::kUser, .password = panel::test::kPassword});
  route.start();
  // The typed panel refuses with 403 while the second panel knows the same account, so the sign-in
  // can succeed only by moving on to the cached route r1. The session must then name the route's
  // address as its server.
  panel.setFault("/player_api.php", PanelFault::withStatus(403));
  auto c = makeContainer();
  const std::string routeUrl = "http://127.0.0.1:" + std::to_string(route.port());
  blockingWait(c->read(iptvRoutesCacheDaoProvider)
                   ->replaceCatalog({{"r1", routeUrl, std::nullopt, 0}}, 1, std::nullopt));
  EXPECT_TRUE(blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
  EXPECT_EQ(c->read(authProvider).session->account.serverUrl, routeUrl);
  // One request is enough: the route's first answer completes the sign-in.
  EXPECT_EQ(route.requests().size(), 1u);
}

}  // namespace

namespace {

// Both calls come when they have nothing to act on: refresh() before there is a session,
// abortBootstrap() after a sign-in has succeeded. Neither may notify a listener, and the abort's
// text must not appear as an error beside a good session.
TEST_F(AuthNotifierTest, RefreshWithoutASessionAndAbortAfterSignInChangeNothing) {
  auto c = makeContainer();
  auto& auth = c->notifier(authProvider);
  int changes = 0;
  auto sub = c->listen(authProvider, [&](const auto&, const auto&) { ++changes; });
  blockingWait(auth.refresh());
  EXPECT_EQ(changes, 0);
  // A refresh without a session leaves the initial status alone; it does not turn unknown into
  // unauthenticated.
  EXPECT_EQ(c->read(authProvider).status, AuthStatus::unknown);

  ASSERT_TRUE(blockingWait(auth.loginFromResolvedCredentials(credentials())));
  const auto signedIn = c->read(authProvider);
  // The sign-in has notified the listener too, so the count starts again to measure the abort
  // alone.
  changes = 0;
  auth.abortBootstrap("Pornirea a durat prea mult.");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(c->read(authProvider).session, signedIn.session);
  EXPECT_FALSE(c->read(authProvider).error);
}

}  // namespace
