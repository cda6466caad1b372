#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QTimer>

#include "panel/backend/backend_prober.h"
#include "panel/backend/host_name_resolver.h"
#include "test_panel.h"

namespace tarvio::panel::test {

inline constexpr const char* kUser = "ana";
// Holds every character that changes a query when it is not encoded.
inline constexpr const char* kPassword = "Pa&s=w+rd/5ecr3t#x";
inline constexpr const char* kUserAgent = "TiviMate/5.1.0 (Android TV)";

// A resolver that answers from a table after a delay, and the loopback address for any other
// name. Counts the look-ups it was asked for and those cancelled.
class ScriptedResolver : public HostNameResolver {
 public:
  struct Answer {
    std::chrono::milliseconds delay{0};
    QString error{};  // empty: resolves to 127.0.0.1
  };

  void script(const QString& host, Answer answer) { m_answers[host] = std::move(answer); }
  int lookups() const { return m_lookups; }
  int cancelled() const { return m_cancelled; }

  int lookup(const QString& host, Done done) override {
    ++m_lookups;
    const int id = ++m_nextId;
    const auto it = m_answers.find(host);
    const Answer answer = it == m_answers.end() ? Answer{} : it->second;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [answer, done = std::move(done)] {
      HostLookupResult result;
      result.error = answer.error;
      if (answer.error.isEmpty()) result.addresses = {QHostAddress(QHostAddress::LocalHost)};
      done(std::move(result));
    });
    timer->start(answer.delay);
    m_pending.emplace(id, std::move(timer));
    return id;
  }
  void cancel(int id) override {
    const auto it = m_pending.find(id);
    if (it == m_pending.end()) return;
    if (it->second->isActive()) ++m_cancelled;
    m_pending.erase(it);
  }

 private:
  std::map<QString, Answer> m_answers;
  std::map<int, std::unique_ptr<QTimer>> m_pending;  // finished ones stay until the end
  int m_nextId = 0;
  int m_lookups = 0;
  int m_cancelled = 0;
};

// A loopback player API that accepts kUser / kPassword.
class TestBackend {
 public:
  TestBackend() {
    panel.addAccount({.username = kUser, .password = kPassword});
    panel.start();
  }
  // "127.0.0.1:<port>" with the scheme given (none: the bare host and port).
  std::string host(const std::string& scheme = "http://") const {
    return scheme + "127.0.0.1:" + std::to_string(panel.port());
  }
  IptvBackendEndpoint endpoint(std::string id) const {
    return {std::move(id), host(), std::nullopt, 0};
  }
  void answerApi(test_panel::PanelFault fault) {
    panel.setFault("/player_api.php", std::move(fault));
  }

  test_panel::TestPanel panel;
};

inline test_panel::PanelFault htmlAuthPage() {
  return {
      .status = 401, .body = "<html><body>Unauthorized</body></html>", .contentType = "text/html"};
}

}  // namespace tarvio::panel::test
