#pragma once

#include <memory>

#include <QString>

#include "support/http/cancel_token.h"

namespace tarvio::support::http {

// The requests of one owner (a provider container). Every client made while the scope is current
// joins it, and the scope's end stops the requests of those clients still in flight and lets
// their waiters run to their end before it returns, so that none is left waiting once the owner
// is gone (a leak at exit) and none resumes after it (into freed memory). A request that a
// client of an ended scope starts fails at once as cancelled. UI thread only.
class RequestScope {
 public:
  // What a client shares with its scope; it outlives the scope.
  struct State {
    std::shared_ptr<CancelToken> token = CancelToken::create();
    int inFlight = 0;
  };

  // Makes a scope current until it goes; the previous one is current again afterwards.
  class Current {
   public:
    explicit Current(const RequestScope& scope);
    ~Current();
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

   private:
    std::shared_ptr<State> m_previous;
  };

  RequestScope();
  ~RequestScope();  // ends the scope
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;

  // Cancels the scope's requests (with the reason) and delivers the wake-ups of their waiters
  // until none of them is in flight and a few turns more, at most `rounds` turns in all. Later
  // calls do nothing.
  void end(const QString& reason = QStringLiteral("closed"), int rounds = 100);
  bool ended() const { return m_state->token->isCancelled(); }
  int requestsInFlight() const { return m_state->inFlight; }

  // The scope clients made now join; none outside every scope.
  static std::shared_ptr<State> current();

 private:
  std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace tarvio::support::http
