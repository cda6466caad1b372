/*
 * Saves, reads and deletes account passwords in the secure store under a key made from server and
 * user name, with a time limit on each call. Writes and deletions go through bounded, which
 * reports a timeout as a store error. Reads treat a timeout as an outcome of its own, which
 * readPasswordDetailed reports and readPassword reduces to "no password".
 */
#include "data/local/secure_credential_store.h"

#include "data/data_log.h"
#include "support/coro/with_timeout.h"

namespace tarvio::data {

SecureCredentialStore::SecureCredentialStore(support::secure_store::SecureStore& store,
                                             std::chrono::milliseconds readTimeout,
                                             std::chrono::milliseconds writeTimeout)
    : m_store(store), m_readTimeout(readTimeout), m_writeTimeout(writeTimeout) {}

QCoro::Task<void> SecureCredentialStore::bounded(QCoro::Task<void> call) {
  // Translating the timeout leaves callers of save and delete one error type to handle for a store
  // that fails or does not answer.
  try {
    co_await support::withTimeout(std::move(call), m_writeTimeout);
  } catch (const support::TimeoutError&) {
    throw support::secure_store::SecureStoreError(
        support::secure_store::SecureStoreError::kNoAnswer);
  }
}

QString SecureCredentialStore::passwordKey(const std::string& serverUrl,
                                           const std::string& username) {
  // Server S and user U give "pwd_S_U". Save, read and delete must agree on this form; changing it
  // would leave stored passwords out of reach.
  return "pwd_" + QString::fromStdString(serverUrl) + "_" + QString::fromStdString(username);
}

QCoro::Task<void> SecureCredentialStore::savePassword(std::string password, std::string serverUrl,
                                                      std::string username) {
  co_await bounded(
      m_store.write(passwordKey(serverUrl, username), QString::fromStdString(password)));
}

QCoro::Task<std::optional<std::string>> SecureCredentialStore::readPassword(std::string serverUrl,
                                                                            std::string username) {
  const PasswordRead read =
      co_await readPasswordDetailed(std::move(serverUrl), std::move(username));
  // Only a store error is thrown. A timeout returns nullopt just as a missing entry does, so a
  // caller who must tell them apart needs readPasswordDetailed.
  if (read.failure) std::rethrow_exception(read.failure);
  co_return read.password;
}

QCoro::Task<SecureCredentialStore::PasswordRead> SecureCredentialStore::readPasswordDetailed(
    std::string serverUrl, std::string username) {
  try {
    const auto value = co_await support::withTimeout(m_store.read(passwordKey(serverUrl, username)),
                                                     m_readTimeout);
    co_return PasswordRead{value ? std::optional<std::string>(value->toStdString()) : std::nullopt,
                           false, nullptr};
  } catch (const support::TimeoutError&) {
    // Dividing by 1000.0 keeps fractions: 1500 ms is logged as 1.5s.
    qCWarning(lcBootstrap).noquote()
        << QString("Secure storage read timeout (%1s) — fallback to DB password")
               .arg(m_readTimeout.count() / 1000.0);
    co_return PasswordRead{std::nullopt, true, nullptr};
  } catch (const support::secure_store::SecureStoreError&) {
    // The error is carried in the result instead of thrown, so the caller decides whether to
    // rethrow it.
    co_return PasswordRead{std::nullopt, false, std::current_exception()};
  }
}

QCoro::Task<void> SecureCredentialStore::deletePassword(std::string serverUrl,
                                                        std::string username) {
  co_await bounded(m_store.remove(passwordKey(serverUrl, username)));
}

}  // namespace tarvio::data
