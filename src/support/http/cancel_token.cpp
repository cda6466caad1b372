/*
 * Keeps callbacks until the first cancel() runs them; one registered later runs at once.
 */
#include "support/http/cancel_token.h"

#include <utility>

namespace tarvio::support::http {

void CancelToken::cancel(const QString& reason) {
  if (m_reason) return;
  m_reason = reason;
  // Taken out first, so a callback may add or remove others without disturbing the loop.
  auto callbacks = std::exchange(m_callbacks, {});
  for (auto& [id, fn] : callbacks) fn(reason);
}

int CancelToken::onCancel(std::function<void(const QString&)> fn) {
  if (m_reason) {
    fn(*m_reason);
    return 0;
  }
  const int id = m_nextId++;
  m_callbacks.emplace(id, std::move(fn));
  return id;
}

void CancelToken::removeCallback(int id) { m_callbacks.erase(id); }

}  // namespace tarvio::support::http
