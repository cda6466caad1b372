#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <QCoro/QCoroTask>

#include <QString>

namespace tarvio::support::secure_store {

// A failure of the secure store (no keyring, access refused, a store that went away). The text
// is fixed per failure and never holds a key's value.
class SecureStoreError : public std::runtime_error {
 public:
  // The failure text when no keyring service runs (a desktop without one).
  static constexpr const char* kNoKeyring = "no keyring available";
  // The failure text when the keyring takes a call and never answers it in time.
  static constexpr const char* kNoAnswer = "no answer within the time limit";

  explicit SecureStoreError(const std::string& message)
      : std::runtime_error("SecureStoreError: " + message),
        m_noKeyring(message == kNoKeyring),
        m_noAnswer(message == kNoAnswer) {}

  bool noKeyring() const { return m_noKeyring; }
  bool noAnswer() const { return m_noAnswer; }

 private:
  bool m_noKeyring;
  bool m_noAnswer;
};

// The platform's store of secret texts by key. UI thread only. Calls may take long (a keyring
// asking to be unlocked); callers that cannot wait bound them with their own time-out.
class SecureStore {
 public:
  virtual ~SecureStore() = default;

  virtual QCoro::Task<void> write(QString key, QString value) = 0;
  // None when no value is stored under the key.
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  // Removing a key that holds nothing is not an error.
  virtual QCoro::Task<void> remove(QString key) = 0;
};

}  // namespace tarvio::support::secure_store
