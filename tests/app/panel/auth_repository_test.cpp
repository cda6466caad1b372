/*
 * Tests sign-in, session restore and sign-out against loopback panels, a temporary database and an
 * in-memory secure store. A login tries the typed address first and then the listed endpoints, and
 * the first good answer decides the address stored with the account. The account row and the
 * password are kept apart: the row goes to the database with an empty password column, the
 * password to the secure store under a key made from address and user name. Restoring reads both
 * back, and the later tests cover a password still in the column and a store that hangs or fails.
 */
#include "panel/auth_repository.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "app/panel/panel_test_util.h"
#include "data/local/account_dao.h"
#include "data/local/secure_credential_store.h"
#include "support/coro/blocking_wait.h"
#include "support/errors/timeout_error.h"
#include "support/http/url_format_error.h"
#include "support/log_capture.h"
#include "support/secure_store/in_memory_secure_store.h"

using namespace tarvio;
using namespace tarvio::panel;
using namespace std::chrono_literals;
using panel::test::kPassword;
using panel::test::kUser;
using support::blockingWait;
using support::secure_store::InMemorySecureStore;
using test_panel::PanelFault;
using test_panel::TestPanel;

namespace {

// Remembers the order of the timing calls.
class RecordingMarks : public PerformanceMarks {
 public:
  void start(const std::string& name) override { calls.push_back("start " + name); }
  std::optional<std::int64_t> end(const std::string& name) override {
    calls.push_back("end " + name);
    return 0;
  }
  std::vector<std::string> calls;
};

// Three panels take part: the inherited one stands for the typed address, backend and spare for
// the listed endpoints. The request log of each shows which candidates were really asked.
class AuthRepositoryTest : public ::testing::Test, public panel::test::PanelFixture {
 protected:
  AuthRepositoryTest() {
    backend.addAccount({.username = kUser, .password = kPassword});
    backend.start();
    spare.addAccount({.username = kUser, .password = kPassword});
    spare.start();
  }
  // Store calls may still hang after a test in hang mode. They are released and their events run
  // while the members they use still exist.
  ~AuthRepositoryTest() override {
    store.release();
    QCoreApplication::processEvents();
  }

  // The address ends in a slash, while the tests expect the stored address without it, so each
  // fallback login also checks that it is trimmed.
  static IptvBackendEndpoint endpointOf(const TestPanel& p, const char* id) {
    return {id, "http://127.0.0.1:" + std::to_string(p.port()) + "/", std::nullopt, 0};
  }
  std::shared_ptr<support::sqlite::Database> db() { return blockingWait(database.database()); }
  // Reads the raw column, past the DAO, to show what is really on disk. It expects a row to exist,
  // since the result is dereferenced unchecked.
  std::string passwordColumn() {
    return std::get<std::string>(*db()->queryValue("SELECT password FROM accounts LIMIT 1"));
  }
  // Returns the exception so that tests can check its text and status code. Other exception types
  // pass through and fail the test.
  template <typename T>
  XtreamApiException loginFailure(T&& task) {
    try {
      blockingWait(std::forward<T>(task));
    } catch (const XtreamApiException& e) {
      return e;
    }
    ADD_FAILURE() << "the login did not fail";
    // Reached only when the login succeeded; the failure is already recorded, and this value just
    // satisfies the return type.
    return XtreamApiException("", std::nullopt, XtreamFailureKind::auth);
  }

  TestPanel backend;
  TestPanel spare;
  InMemorySecureStore store;
  // The repository and this store hold on to the members declared above them, so the declaration
  // order must stay. The 300 ms limits keep the hanging-store case short.
  data::SecureCredentialStore credentials{store, 300ms, 300ms};
  support::ManualClock clock{1'700'000'000'000};
  data::AccountDao accounts{database, clock};
  XtreamApiClient api{&userAgent, panel::test::quickProfiles()};
  RecordingMarks marks;
  // The 800 ms here is the time limit for a login, short enough to run out well before the
  // client's own receive time-out.
  AuthRepository auth{api, accounts, credentials, clock, &marks, 800ms};
};

TEST_F(AuthRepositoryTest, ALoginFallsBackToTheEndpointThatAnswers) {
  // A 403 from the typed address is not final: the login goes on to the next candidate.
  panel.setFault("/player_api.php", PanelFault::withStatus(403));
  const auto session = blockingWait(auth.login(
      url(), kUser, kPassword, {endpointOf(backend, "b"), endpointOf(spare, "c")}, std::nullopt));

  const std::string answered = "http://127.0.0.1:" + std::to_string(backend.port());
  EXPECT_EQ(session.account.serverUrl, answered);
  EXPECT_EQ(session.account.lastLoginAt, clock.nowMs());
  EXPECT_EQ(session.account.expDate, 1'893'456'000);
  // The session carries the whole endpoint list it was given, not just the one that answered.
  EXPECT_EQ(session.endpoints.size(), 2u);
  EXPECT_EQ(session.account.serverInfo->timezone, "Europe/Bucharest");
  EXPECT_EQ(panel.requests().size(), 1u);
  EXPECT_EQ(backend.requests().size(), 1u);
  // The search stops at the first success, so the third candidate is never asked.
  EXPECT_TRUE(spare.requests().empty());

  EXPECT_EQ(blockingWait(accounts.getActiveAccount())->serverUrl, answered);
  EXPECT_EQ(passwordColumn(), "");
  // The key uses the address that answered, not the typed one, because a later restore looks the
  // password up by the stored server address.
  EXPECT_EQ(store.entries().at(data::SecureCredentialStore::passwordKey(answered, kUser)),
            kPassword);
  EXPECT_EQ(store.entries().size(), 1u);
}

TEST_F(AuthRepositoryTest, AWrongPasswordOnTheNextCandidateEndsTheLogin) {
  // Nothing listens on this port, so the typed address fails to connect and the login moves on to
  // backend.
  const std::string refused = "http://127.0.0.1:" + std::to_string(TestPanel::unusedPort());
  // The panel answers properly but with auth 0. That is a verdict on the password, unlike a
  // connection error, so spare must not be asked as well.
  backend.setFault("/player_api.php",
                   PanelFault::answer("application/json", R"({"user_info":{"auth":0}})"));
  const auto e = loginFailure(
      auth.login(refused, kUser, kPassword, {endpointOf(backend, "b"), endpointOf(spare, "c")}));
  EXPECT_STREQ(e.what(), "Autentificare eșuată — verificați user/parolă");
  EXPECT_TRUE(spare.requests().empty());
  EXPECT_FALSE(blockingWait(accounts.getActiveAccount()));
  EXPECT_TRUE(store.entries().empty());
}

TEST_F(AuthRepositoryTest, AHangingTypedAddressTimesOutAndTriesNoEndpoint) {
  panel.setFault("/player_api.php", PanelFault::hanging());
  QElapsedTimer timer;
  timer.start();
  std::string failure;
  try {
    blockingWait(auth.login(url(), kUser, kPassword, {endpointOf(backend, "b")}));
    ADD_FAILURE() << "the login did not fail";
  } catch (const support::TimeoutError& e) {
    failure = e.what();  // a time-out of its own kind, not a refused sign-in
  }
  // The text is searched for and not compared whole, because what() may hold more than the
  // message.
  EXPECT_NE(failure.find("Timeout — serverul IPTV nu răspunde (15s)"), std::string::npos);
  // 1400 ms leaves 600 ms of slack above the 800 ms login limit.
  EXPECT_LT(timer.elapsed(), 1400);  // the login's limit, not the client's receive time-out
  EXPECT_TRUE(backend.requests().empty());
  // Lets the held request finish before the panel is torn down.
  panel.releaseHangs();
}

TEST_F(AuthRepositoryTest, CandidatesAreTriedOnceAndBadOnesSkipped) {
  panel.setFault("/player_api.php", PanelFault::withStatus(500));
  // The typed address fails with 500, so the list is walked: the first entry is the same address
  // once spaces and slashes are trimmed, the next two are blank or unparsable, and the fourth
  // fails over TLS. That leaves spare to answer.
  const std::vector<IptvBackendEndpoint> endpoints{
      {"same", "  " + url() + "//", std::nullopt, 0},  // the typed address again
      {"empty", "  ", std::nullopt, 0},
      {"broken", "http://[::1", std::nullopt, 0},
      {"b", "127.0.0.1:" + std::to_string(backend.port()), std::nullopt,
       0},  // https:// is put in front
      endpointOf(spare, "c"),
  };
  const auto session = blockingWait(auth.login(url(), kUser, kPassword, endpoints));
  EXPECT_EQ(session.account.serverUrl, "http://127.0.0.1:" + std::to_string(spare.port()));
  // One request shows that the repeated address was recognised and not tried again.
  EXPECT_EQ(panel.requests().size(), 1u);
  EXPECT_TRUE(
      backend.requests().empty());  // it speaks http, not https: the TLS attempt fails and moves on
}

TEST_F(AuthRepositoryTest, EveryCandidateRefusingTheUserAgentGivesThatError) {
  // Status 461 also moves on to the next candidate, which is why backend sees one request. With no
  // candidate left, this error is the one reported.
  for (auto* p : {&panel, &backend}) p->setFault("/player_api.php", PanelFault::withStatus(461));
  const auto e = loginFailure(auth.login(url(), kUser, kPassword, {endpointOf(backend, "b")}));
  EXPECT_STREQ(e.what(), "Serverul a respins User-Agent-ul aplicației.");
  EXPECT_EQ(e.statusCode(), 461);
  EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(AuthRepositoryTest, TheStoredUserNameIsTheOneThePanelReports) {
  test_panel::TestPanel renamed;
  renamed.addAccount({.username = "ana", .password = kPassword, .reportedUsername = "Ana.Main"});
  // The reported name is only spaces, which must count as no name at all.
  renamed.addAccount({.username = "bob", .password = kPassword, .reportedUsername = "  "});
  renamed.start();
  const auto a = blockingWait(auth.login(renamed.baseUrl(), "  ana ", kPassword, {}));
  // The typed name is trimmed before it is sent; what gets stored is the name the panel reports
  // back.
  EXPECT_EQ(renamed.requests().back().queryValue("username"), "ana");
  EXPECT_EQ(a.account.username, "Ana.Main");
  EXPECT_EQ(a.account.displayName, "Ana.Main");
  // A blank name from the panel keeps the typed one.
  const auto b = blockingWait(auth.login(renamed.baseUrl(), "bob", kPassword, {}, "Bob TV"));
  EXPECT_EQ(b.account.username, "bob");
  // The last argument of login sets the display name; without it, as for ana, the user name is
  // used.
  EXPECT_EQ(b.account.displayName, "Bob TV");
  EXPECT_EQ(
      store.entries().count(data::SecureCredentialStore::passwordKey(renamed.baseUrl(), "bob")),
      1u);
}

TEST_F(AuthRepositoryTest, AMalformedTypedAddressEndsTheLogin) {
  // A malformed address in the endpoint list is skipped, but a malformed typed one is the user's
  // own input and ends the login, even with a working endpoint behind it.
  EXPECT_THROW(
      blockingWait(auth.login("http://[::1", kUser, kPassword, {endpointOf(backend, "b")})),
      support::http::UrlFormatError);
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(AuthRepositoryTest, APasswordInTheAddressLeavesNoTrace) {
  // The password in the address differs from the login password, so finding it anywhere can only
  // mean that the address was kept or passed on uncut.
  const std::string typed =
      "http://" + std::string(kUser) + ":Url-Pw-77@127.0.0.1:" + std::to_string(panel.port()) + "/";
  const auto session = blockingWait(auth.login(typed, kUser, kPassword, {}));
  EXPECT_EQ(session.account.serverUrl, panel.baseUrl());
  // Joins the text columns into one string, so a single search covers all four.
  const auto row = db()->queryValue(
      "SELECT server_url || '|' || username || '|' || password || '|' || display_name "
      "FROM accounts");
  ASSERT_TRUE(row);
  EXPECT_EQ(std::get<std::string>(*row).find("Url-Pw-77"), std::string::npos);
  for (const auto& [key, value] : store.entries()) {
    EXPECT_EQ(key.toStdString().find("Url-Pw-77"), std::string::npos) << key.toStdString();
  }
  EXPECT_EQ(store.entries().count(data::SecureCredentialStore::passwordKey(panel.baseUrl(), kUser)),
            1u);
  // An HTTP client may turn user info in an address into an Authorization header; none must reach
  // the panel.
  for (const auto& r : panel.requests()) EXPECT_TRUE(r.header("Authorization").empty());
}

TEST_F(AuthRepositoryTest, RestoreOnlineAndOfflineAndSignOut) {
  // Without an active account the restore ends before the store or the panel is touched, so only
  // the outer bootstrap pair of marks is recorded.
  EXPECT_EQ(blockingWait(auth.restoreSession()), std::nullopt);
  EXPECT_EQ(marks.calls, (std::vector<std::string>{"start bootstrap", "end bootstrap"}));
  marks.calls.clear();

  blockingWait(auth.login(url(), kUser, kPassword, {}));
  const auto online = blockingWait(auth.restoreSession());
  ASSERT_TRUE(online);
  EXPECT_EQ(online->account.username, kUser);
  EXPECT_TRUE(online->endpoints.empty());
  // The inner pairs give the order of the work: the password is read from the secure store first,
  // because the panel request needs it.
  EXPECT_EQ(marks.calls, (std::vector<std::string>{"start bootstrap", "start secure_storage",
                                                   "end secure_storage", "start xtream_auth",
                                                   "end xtream_auth", "end bootstrap"}));

  const auto offline = blockingWait(auth.restoreSessionLocal());
  ASSERT_TRUE(offline);
  // No panel is asked here, so the user info is rebuilt from the stored account and reads as an
  // active sign-in.
  EXPECT_EQ(offline->auth.userInfo.status, "Active");
  EXPECT_EQ(offline->auth.userInfo.auth, 1);
  EXPECT_EQ(offline->auth.userInfo.maxConnections, 1);

  // A panel that no longer accepts the account gives no session, not an error.
  panel.setFault("/player_api.php",
                 PanelFault::answer("application/json", R"({"user_info":{"auth":0}})"));
  // A refusal gives an empty result, and the account stays stored: the logout below still finds it
  // and removes its password.
  EXPECT_EQ(blockingWait(auth.restoreSession()), std::nullopt);
  panel.clearFaults();

  blockingWait(auth.logout());
  EXPECT_FALSE(blockingWait(accounts.getActiveAccount()));
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(blockingWait(auth.restoreSessionLocal()), std::nullopt);
  blockingWait(auth.logout());  // nothing active: only deactivates
  EXPECT_EQ(loginFailure(auth.refreshCurrentSession()).what(), std::string("Niciun cont activ"));
}

TEST_F(AuthRepositoryTest, AnOfflineSessionWithoutLimitsUsesTheDefaults) {
  // The row is inserted by hand with no expiry, connection limit or server info, so the session
  // has to fill in 0, 1 and an empty ServerInfo.
  db()->execute(
      "INSERT INTO accounts (server_url, username, password, is_active) VALUES (?, ?, '', 1)",
      url(), std::string(kUser));
  blockingWait(credentials.savePassword(kPassword, url(), kUser));
  const auto offline = blockingWait(auth.restoreSessionLocal());
  ASSERT_TRUE(offline);
  EXPECT_EQ(offline->auth.userInfo.expDate, 0);
  EXPECT_EQ(offline->auth.userInfo.maxConnections, 1);
  EXPECT_EQ(offline->auth.serverInfo, data::ServerInfo{});
}

TEST_F(AuthRepositoryTest, APasswordLeftInAnOlderFileMovesToTheSecureStore) {
  db()->execute(
      "INSERT INTO accounts (server_url, username, password, is_active) VALUES (?, ?, ?, 1)", url(),
      std::string(kUser), std::string(kPassword));
  // The local restore finds nothing in the store, takes the password from the column, writes it to
  // the store and then blanks the column.
  const auto offline = blockingWait(auth.restoreSessionLocal());
  ASSERT_TRUE(offline);
  EXPECT_EQ(offline->auth.userInfo.password, kPassword);
  EXPECT_EQ(passwordColumn(), "");
  EXPECT_EQ(store.entries().at(data::SecureCredentialStore::passwordKey(url(), kUser)), kPassword);
  // Online restore and refresh must still work with the column empty, now that the password comes
  // from the store.
  ASSERT_TRUE(blockingWait(auth.restoreSession()));
  EXPECT_EQ(blockingWait(auth.refreshCurrentSession()).account.username, kUser);
  blockingWait(auth.logout());
  EXPECT_EQ(passwordColumn(), "");
  EXPECT_TRUE(store.entries().empty());
}

TEST_F(AuthRepositoryTest, AnUnavailableSecureStoreFallsBackToTheColumnAndLeavesItThere) {
  const struct {
    const char* name;
    InMemorySecureStore::Mode mode;
  } cases[] = {{"hanging", InMemorySecureStore::Mode::hang},
               {"failing", InMemorySecureStore::Mode::fail}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row of the previous round is removed, so each mode starts with one active account and
    // its password in the column.
    db()->execute("DELETE FROM accounts");
    db()->execute(
        "INSERT INTO accounts (server_url, username, password, is_active) VALUES (?, ?, ?, 1)",
        url(), std::string(kUser), std::string(kPassword));
    store.setMode(c.mode);
    // The store is shared by both rounds, so calls are counted as a difference from here.
    const int callsBefore = store.callCount();
    const auto offline = blockingWait(auth.restoreSessionLocal());
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->auth.userInfo.password, kPassword);
    EXPECT_EQ(passwordColumn(), kPassword);  // not moved: the store did not answer

    // Online: the panel accepts the column's password, and no store write is tried after the
    // failed read, so the column still holds it.
    const auto online = blockingWait(auth.restoreSession());
    ASSERT_TRUE(online);
    EXPECT_EQ(online->account.username, kUser);
    EXPECT_EQ(passwordColumn(), kPassword);
    EXPECT_EQ(blockingWait(auth.refreshCurrentSession()).account.username, kUser);
    EXPECT_EQ(passwordColumn(), kPassword);
    // One read each for the local restore, the online restore and the refresh. A fourth call would
    // be an attempt to write the password.
    EXPECT_EQ(store.callCount() - callsBefore, 3);  // the three reads only

    // Sign-out still deactivates the account after trying the delete.
    tarvio::test::LogCapture log;
    blockingWait(auth.logout());
    // The fourth call is the delete made by the logout.
    EXPECT_EQ(store.callCount() - callsBefore, 4);
    EXPECT_TRUE(log.text().contains("logout: secure store delete failed"))
        << log.text().toStdString();
    EXPECT_FALSE(log.text().contains(kPassword));
    EXPECT_FALSE(blockingWait(accounts.getActiveAccount()));
    // Logout blanks the column even though the store's delete failed, so no copy stays in the
    // database after sign-out.
    EXPECT_EQ(passwordColumn(), "");
    // Ends calls left hanging by this round before the next one changes the mode.
    store.release();
    QCoreApplication::processEvents();
  }
}

TEST_F(AuthRepositoryTest, AFailingSecureStoreWritesNoAccount) {
  // The panel accepts this login, so the error can only come from saving the password. It reaches
  // the caller, and no account is left active without a stored password.
  store.setMode(InMemorySecureStore::Mode::fail);
  EXPECT_THROW(blockingWait(auth.login(url(), kUser, kPassword, {})),
               support::secure_store::SecureStoreError);
  EXPECT_FALSE(blockingWait(accounts.getActiveAccount()));
}

}  // namespace
