/*
 * Drives login, session restore, stream resolving and the separate inspect program with a known
 * password, and checks that none of their output holds it. LogCapture replaces Qt's process-wide
 * message handler, so it has to be in place before the flows run and sees only this process. The
 * inspect program is checked through its output streams instead. Both tests search with
 * holdsSecret.
 */
#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QUrl>

#include "app/panel/panel_test_util.h"
#include "data/local/account_dao.h"
#include "data/local/secure_credential_store.h"
#include "panel/auth_repository.h"
#include "panel/playback_url_resolver.h"
#include "support/coro/blocking_wait.h"
#include "support/secure_store/in_memory_secure_store.h"

using namespace tarvio;
using namespace tarvio::panel;
using namespace std::chrono_literals;
using support::blockingWait;
using test::kPassword;
using test::kUser;
using test_panel::PanelFault;

namespace {

// Collects every message the program logs while it lives, and still hands each one on.
class LogCapture {
 public:
  // Sets s_current before installing the handler, so the first message already finds its target.
  // The pointer is shared by the whole process, so only one capture may live at a time.
  LogCapture() {
    {
      QMutexLocker lock(&s_mutex);
      s_current = this;
    }
    m_previous = qInstallMessageHandler(&LogCapture::handle);
  }
  // Puts the old handler back first, then clears the pointer under the lock. A worker still inside
  // handle() either finishes its append before that or finds null and returns.
  ~LogCapture() {
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&s_mutex);
    s_current = nullptr;
  }
  // A copy: workers may log while the test reads.
  QStringList lines() const {
    QMutexLocker lock(&s_mutex);
    return m_lines;
  }

 private:
  // Static because Qt takes a plain function pointer; the object is found through s_current.
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QtMessageHandler previous = nullptr;
    {
      QMutexLocker lock(&s_mutex);
      if (!s_current) return;
      s_current->m_lines << message;
      previous = s_current->m_previous;
    }
    // Called after the lock is released. The mutex is not recursive, so an earlier handler that
    // logs something itself would otherwise lock up here.
    if (previous) previous(type, context, message);
  }
  static inline QMutex s_mutex;
  static inline LogCapture* s_current = nullptr;
  QtMessageHandler m_previous = nullptr;
  QStringList m_lines;
};

// Looks for the password as it is, percent-encoded as in a URL, and by its first eight characters,
// which finds it in shortened text too. The password must not be empty, since every text contains
// the empty string.
bool holdsSecret(const QString& text) {
  const QString password = QString::fromUtf8(kPassword);
  return text.contains(password) || text.contains(QUrl::toPercentEncoding(password)) ||
         text.contains(QString::fromUtf8(kPassword).left(8));
}

class NoSecretInLogs : public ::testing::Test, public test::PanelFixture {};

TEST_F(NoSecretInLogs, NotInAnyFlowThatLogs) {
  // Declared first, so it sees messages from the set-up below and is destroyed after everything
  // that may still log.
  LogCapture capture;
  test_panel::TestPanel backend;
  backend.addAccount({.username = kUser, .password = kPassword});
  backend.start();
  support::secure_store::InMemorySecureStore store;
  data::SecureCredentialStore credentials(store, 200ms, 200ms);
  data::AccountDao accounts(database);
  XtreamApiClient api(&userAgent, test::quickProfiles());
  AuthRepository auth(api, accounts, credentials, support::Clock::system(), nullptr, 600ms);

  // Fall-back over a refusing, a rejecting and a broken address.
  panel.setFault("/player_api.php", PanelFault::withStatus(461));
  // The unclosed bracket makes the first address unusable, and the password is part of its text,
  // so a message quoting the bad address would show it. With the main panel answering 461, only
  // "b" can accept the login.
  const std::vector<IptvBackendEndpoint> endpoints{
      {"broken", std::string("http://[") + kPassword, std::nullopt, 0},
      {"b", backend.baseUrl(), std::nullopt, 0}};
  blockingWait(auth.login(url(), kUser, kPassword, endpoints));
  // A restore whose panel check fails, and one from a hanging store with an old password column.
  backend.setFault("/player_api.php",
                   PanelFault::answer("application/json", R"({"user_info":{"auth":0}})"));
  EXPECT_FALSE(blockingWait(auth.restoreSession()));
  // Puts the password into the account row, so the next restore meets one there while the secure
  // store hangs.
  blockingWait(database.database())
      ->execute("UPDATE accounts SET password = ?", std::string(kPassword));
  store.setMode(support::secure_store::InMemorySecureStore::Mode::hang);
  EXPECT_FALSE(blockingWait(auth.restoreSession()));
  store.release();
  // Runs events queued by the release while the capture is still alive, so their messages are
  // checked too.
  QCoreApplication::processEvents();

  // Stream resolves through redirects that carry the credentials.
  PlaybackUrlResolver resolver(&userAgent, test::quickProfiles());
  panel.setRedirect("/movie/ana/x/1.mkv", backend.baseUrl() + streamPath("movie", "20001.mkv"),
                    302);
  blockingWait(resolver.resolveDetailed(url("/movie/ana/x/1.mkv")));

  // Without this the loop below would also pass if nothing had been captured.
  EXPECT_GT(capture.lines().size(), 5);
  for (const QString& line : capture.lines()) {
    // Prints at most 40 characters of a failing line, so the test report does not repeat all of
    // it.
    EXPECT_FALSE(holdsSecret(line)) << line.toStdString().substr(0, 40);
  }
}

TEST_F(NoSecretInLogs, InspectLoginPrintsTheAccountWithThePasswordRedacted) {
  QProcess inspect;
  // The program gets the fixture's folder, so the account it saves can be read back through the
  // database below.
  inspect.start(TARVIO_INSPECT,
                {"login", QString::fromStdString(url()), kUser, kPassword, dir.path()});
  // Both streams are read in full afterwards, which needs the process to have ended.
  ASSERT_TRUE(inspect.waitForFinished(30000));
  const QString out = QString::fromUtf8(inspect.readAllStandardOutput());
  const QString err = QString::fromUtf8(inspect.readAllStandardError());
  EXPECT_EQ(inspect.exitCode(), 0) << err.toStdString();
  // The mask and the two fields below show that the account really was printed; a missing password
  // alone would also fit empty output.
  EXPECT_TRUE(out.contains(R"("password":"***")")) << out.toStdString();
  EXPECT_TRUE(out.contains(R"("username":"ana")"));
  EXPECT_TRUE(out.contains(QString::fromStdString(R"("server_url":")" + url() + "\"")));
  EXPECT_FALSE(holdsSecret(out));
  EXPECT_FALSE(holdsSecret(err));
  // The account is in the folder's database; the password is not.
  data::AccountDao accounts(database);
  const auto account = blockingWait(accounts.getActiveAccount());
  ASSERT_TRUE(account);
  EXPECT_EQ(blockingWait(accounts.getStoredPassword(account->id)), "");

  QProcess wrong;
  // A wrong password must give exit code 1 and a stable error code on the error stream.
  wrong.start(TARVIO_INSPECT, {"login", QString::fromStdString(url()), kUser, "not-it"});
  ASSERT_TRUE(wrong.waitForFinished(30000));
  EXPECT_EQ(wrong.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(wrong.readAllStandardError()).contains("AUTH-002"));
}

}  // namespace
