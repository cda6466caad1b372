#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QString>

namespace tarvio::support::http {

// A handle that stops one or more requests. Shared by whoever may cancel and the requests it
// stops; cancelling twice keeps the first reason. UI thread only.
class CancelToken {
 public:
  static std::shared_ptr<CancelToken> create() { return std::make_shared<CancelToken>(); }

  // Marks the token cancelled and runs every registered callback once, in registration order.
  void cancel(const QString& reason = {});
  bool isCancelled() const { return m_reason.has_value(); }
  // The reason given to the first cancel(); none while not cancelled.
  const std::optional<QString>& reason() const { return m_reason; }

  // Runs fn with the reason when the token is cancelled (at once when it already is).
  // The returned id removes the callback again.
  int onCancel(std::function<void(const QString&)> fn);
  void removeCallback(int id);

 private:
  std::optional<QString> m_reason;
  std::map<int, std::function<void(const QString&)>> m_callbacks;
  int m_nextId = 1;
};

}  // namespace tarvio::support::http
