#include "support/secure_store/in_memory_secure_store.h"

namespace tarvio::support::secure_store {

namespace {

// Hangs until woken; never touches the store afterwards (it may be gone by then).
QCoro::Task<void> hangUntil(std::shared_ptr<Wakeup> wakeup) {
  co_await *wakeup;
  throw SecureStoreError("released");
}

}  // namespace

InMemorySecureStore::~InMemorySecureStore() { release(); }

void InMemorySecureStore::release() {
  for (const auto& wakeup : m_pending) wakeup->notify();
  m_pending.clear();
}

QCoro::Task<void> InMemorySecureStore::gate() {
  ++m_calls;
  if (m_mode == Mode::fail) throw SecureStoreError("the keyring call failed");
  if (m_mode == Mode::noKeyring) throw SecureStoreError(SecureStoreError::kNoKeyring);
  if (m_mode == Mode::hang) {
    auto wakeup = std::make_shared<Wakeup>();
    m_pending.push_back(wakeup);
    co_await hangUntil(std::move(wakeup));  // always throws
  }
}

QCoro::Task<void> InMemorySecureStore::write(QString key, QString value) {
  co_await gate();
  m_entries[key] = value;
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key) {
  co_await gate();
  const auto it = m_entries.find(key);
  if (it == m_entries.end()) co_return std::nullopt;
  co_return QString(it->second);  // a copy: QCoro moves lvalues
}

QCoro::Task<void> InMemorySecureStore::remove(QString key) {
  co_await gate();
  m_entries.erase(key);
}

}  // namespace tarvio::support::secure_store
