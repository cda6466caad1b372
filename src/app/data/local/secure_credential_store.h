#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include <QString>

#include "support/secure_store/secure_store.h"

namespace tarvio::data {

// Account passwords in the platform's secure store, under "pwd_" + server address + "_" + user
// name (both exactly as stored in the account row).
class SecureCredentialStore {
 public:
  struct PasswordRead {
    std::optional<std::string> password;
    bool timedOut = false;       // the store gave no answer within the read time-out
    std::exception_ptr failure;  // the store's own failure, when it gave one

    // False when the store could not say what it holds (time-out or failure).
    bool storeAnswered() const { return !timedOut && !failure; }
  };

  // The store is borrowed and must outlive this object and its pending calls. A write or delete
  // that gets no answer within writeTimeout fails with SecureStoreError, so a hung keyring cannot
  // hold up a sign-in for ever.
  explicit SecureCredentialStore(support::secure_store::SecureStore& store,
                                 std::chrono::milliseconds readTimeout = std::chrono::seconds(8),
                                 std::chrono::milliseconds writeTimeout = std::chrono::seconds(30));

  static QString passwordKey(const std::string& serverUrl, const std::string& username);

  // Store failures reach the caller.
  QCoro::Task<void> savePassword(std::string password, std::string serverUrl, std::string username);
  // None when no password is stored, or when the store does not answer within the read time-out
  // (logged under "Bootstrap"); any other store failure reaches the caller.
  QCoro::Task<std::optional<std::string>> readPassword(std::string serverUrl, std::string username);
  // The same, never failing: a time-out or a store failure is reported in the result, apart from
  // "nothing stored".
  QCoro::Task<PasswordRead> readPasswordDetailed(std::string serverUrl, std::string username);
  QCoro::Task<void> deletePassword(std::string serverUrl, std::string username);

 private:
  QCoro::Task<void> bounded(QCoro::Task<void> call);

  support::secure_store::SecureStore& m_store;
  std::chrono::milliseconds m_readTimeout;
  std::chrono::milliseconds m_writeTimeout;
};

}  // namespace tarvio::data
