#pragma once

#include <map>
#include <memory>
#include <vector>

#include "support/coro/wakeup.h"
#include "support/secure_store/secure_store.h"

namespace tarvio::support::secure_store {

// A secure store in memory, for tests. Besides working normally it can fail every call, or hang:
// a hanging call stays pending until release() or the store's end, and then fails.
class InMemorySecureStore : public SecureStore {
 public:
  enum class Mode { normal, hang, fail, noKeyring };

  InMemorySecureStore() = default;
  ~InMemorySecureStore() override;

  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> remove(QString key) override;

  // Applies to the calls made from now on.
  void setMode(Mode mode) { m_mode = mode; }
  // Ends every hanging call (with SecureStoreError).
  void release();
  int pendingCount() const { return static_cast<int>(m_pending.size()); }
  const std::map<QString, QString>& entries() const { return m_entries; }
  int callCount() const { return m_calls; }

 private:
  // Waits when hanging and throws when failing; returns when the call may go ahead.
  QCoro::Task<void> gate();

  Mode m_mode = Mode::normal;
  std::map<QString, QString> m_entries;
  std::vector<std::shared_ptr<Wakeup>> m_pending;
  int m_calls = 0;
};

}  // namespace tarvio::support::secure_store
