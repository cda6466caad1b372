#pragma once

#include "support/secure_store/secure_store.h"

namespace tarvio::support::secure_store {

// The platform's keyring through QtKeychain (Windows Credential Manager, the freedesktop secret
// service). Never falls back to a plain file: without a keyring every call fails.
class KeychainSecureStore : public SecureStore {
 public:
  explicit KeychainSecureStore(QString service = "Tarvio Pro");

  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> remove(QString key) override;

 private:
  QString m_service;
};

}  // namespace tarvio::support::secure_store
