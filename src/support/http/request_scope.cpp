#include "support/http/request_scope.h"

#include <utility>

#include <QCoreApplication>

#include "support/coro/wakeup.h"

namespace tarvio::support::http {

namespace {

std::shared_ptr<RequestScope::State>& currentState() {
  static std::shared_ptr<RequestScope::State> state;
  return state;
}

}  // namespace

RequestScope::Current::Current(const RequestScope& scope)
    : m_previous(std::exchange(currentState(), scope.m_state)) {}

RequestScope::Current::~Current() { currentState() = std::move(m_previous); }

RequestScope::RequestScope() = default;

RequestScope::~RequestScope() { end(); }

void RequestScope::end(const QString& reason, int rounds) {
  if (ended()) return;
  m_state->token->cancel(reason);
  // A stopped request wakes its waiter on the next turn of the loop (a queued call on the
  // application object); deliver those turns here, while what the waiters run on still exists.
  if (!QCoreApplication::instance()) return;
  // A few turns more once the last request has ended: a waiter one hop away (a time-out's
  // race) resumes a turn after the request's own waiter.
  int after = 4;
  for (int round = 0; round < rounds && (m_state->inFlight > 0 || after-- > 0); ++round) {
    Wakeup::deliverQueued(1);
  }
}

std::shared_ptr<RequestScope::State> RequestScope::current() { return currentState(); }

}  // namespace tarvio::support::http
