/*
 * Runs one sign-in through the account classes and prints the resulting session as a single line
 * of JSON. The database and the secure store are chosen first, and the settings, user agent, API
 * client and repository are built on top of them. The user agent is loaded before the login
 * request goes out. Each failure ends in the same lambda, which redacts the exception's text and
 * passes on the exit code.
 */
#include <cstdio>
#include <memory>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "command.h"
#include "data/errors/user_facing_error.h"
#include "data/local/account_dao.h"
#include "data/local/app_settings_dao.h"
#include "data/local/database_helper.h"
#include "data/local/secure_credential_store.h"
#include "panel/auth_repository.h"
#include "panel/user_agent_service.h"
#include "panel/xtream_api_client.h"
#include "support/coro/blocking_wait.h"
#include "support/http/url_format_error.h"
#include "support/log/redact.h"
#include "support/secure_store/in_memory_secure_store.h"
#include "support/secure_store/keychain_secure_store.h"

namespace tarvio::inspect {

namespace {

// An absent number becomes null, which keeps it apart from a real 0.
QJsonValue optionalNumber(const std::optional<std::int64_t>& n) {
  return n ? QJsonValue(static_cast<qint64>(*n)) : QJsonValue(QJsonValue::Null);
}

// Joins two sources: the account record and the user info of the panel's answer. exp_date comes
// from the first and expires from the second. The password field is filled from a constant, never
// from the session.
QJsonObject summary(const panel::AccountSession& session) {
  const auto& a = session.account;
  const auto& u = session.auth.userInfo;
  const auto expiry = u.expirationDate();
  return QJsonObject{
      {"server_url", QString::fromStdString(a.serverUrl)},
      {"username", QString::fromStdString(a.username)},
      {"password",
       QString::fromUtf8(support::log::kRedacted.data(), support::log::kRedacted.size())},
      {"display_name", QString::fromStdString(a.displayName)},
      {"is_active", a.isActive},
      {"exp_date", optionalNumber(a.expDate)},
      {"expires",
       expiry ? QJsonValue(expiry->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null)},
      {"max_connections", optionalNumber(a.maxConnections)},
      {"status", QString::fromStdString(u.status)},
      {"is_trial", u.isTrial},
      {"active_cons", static_cast<qint64>(u.activeCons)},
  };
}

}  // namespace

// inspect login URL USER PASS [DIR] [--keychain]: signs in with fall-back to nothing but the typed
// address, stores the account in DIR/tarvio.db (a temporary folder without DIR) and prints the
// account as JSON with the password as "***". The password goes to an in-memory secure store
// unless --keychain asks for the platform's keyring.
int loginCommand(const QStringList& argsIn) {
  QStringList args = argsIn;
  // Removing the flag before the count lets it stand anywhere: five arguments with one --keychain
  // leave four, the last being DIR.
  const bool keychain = args.removeAll("--keychain") > 0;
  if (args.size() != 3 && args.size() != 4) {
    std::fprintf(stderr, "usage: inspect login URL USER PASS [DIR] [--keychain]\n");
    return kExitBadInput;
  }
  const std::string url = args[0].toStdString();
  const std::string user = args[1].toStdString();
  const std::string password = args[2].toStdString();
  // Declared before the helper because locals are destroyed in reverse order: the temporary folder
  // is deleted only after the objects that use the database in it are gone.
  QTemporaryDir scratch;
  data::DatabaseHelper helper(args.size() == 4 ? args[3] : scratch.path());
  std::unique_ptr<support::secure_store::SecureStore> store;
  if (keychain) {
    store = std::make_unique<support::secure_store::KeychainSecureStore>();
  } else {
    store = std::make_unique<support::secure_store::InMemorySecureStore>();
  }

  data::AppSettingsDao settings(helper);
  panel::UserAgentService userAgent(&settings);
  data::AccountDao accounts(helper);
  data::SecureCredentialStore credentials(*store);
  panel::XtreamApiClient api(&userAgent);
  panel::AuthRepository auth(api, accounts, credentials);
  // The exception text may repeat what was typed, so both the password and the user name are given
  // to redact before printing.
  const auto fail = [&](const std::exception& e, int code) {
    std::fprintf(stderr, "inspect: login failed: %s\n",
                 support::log::redact(e.what(), {password, user}).c_str());
    return code;
  };
  try {
    support::blockingWait(userAgent.load());
    const auto session = support::blockingWait(auth.login(url, user, password, {}));
    std::printf("%s\n", QJsonDocument(summary(session)).toJson(QJsonDocument::Compact).constData());
    return kExitOk;
  } catch (const support::http::UrlFormatError& e) {
    // A malformed address is the caller's input, hence exit code 2 where the other failures give
    // 1. The general handler must stay last, or it would take this case too.
    return fail(e, kExitBadInput);
  } catch (const data::XtreamApiException& e) {
    // Panel errors print two lines: the wording meant for users, then the redacted detail.
    std::fprintf(stderr, "inspect: %s\n", data::UserFacingError::message(e, "auth").c_str());
    return fail(e, kExitFailure);
  } catch (const std::exception& e) {
    return fail(e, kExitFailure);
  }
}

}  // namespace tarvio::inspect
