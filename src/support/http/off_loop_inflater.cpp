/*
 * Moves decompression to the global thread pool while keeping the pieces in order. feed() queues a
 * piece and starts drain() only when no worker is running; drain() empties the queue, then posts
 * the callback to the receiver. Both sides hold the same reference-counted state, so a worker may
 * outlast the inflater. The mutex guards the queue and flags, while decoder and body belong to
 * whoever `running` says may touch them.
 */
#include "support/http/off_loop_inflater.h"

#include <deque>
#include <mutex>
#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include "support/http/content_decoder.h"

namespace tarvio::support::http::detail {

struct OffLoopInflater::Shared {
  std::int64_t cap = 0;
  std::mutex mutex;
  // Under the mutex.
  std::deque<QByteArray> pending;
  bool running = false;
  bool cancelled = false;
  Outcome outcome = Outcome::inflating;
  QObject* receiver = nullptr;  // none once the inflater has gone
  std::function<void()> caughtUp;
  // The worker's alone while it runs, the UI thread's once it has caught up.
  ContentDecoder decoder;
  QByteArray body;
};

namespace {

using Shared = OffLoopInflater::Shared;

// Runs on a pool thread. The lock is released while a piece inflates, so feed() and cancel() do
// not wait for the decoder.
void drain(const std::shared_ptr<Shared>& shared) {
  for (;;) {
    QByteArray piece;
    {
      const std::lock_guard lock(shared->mutex);
      if (shared->cancelled || shared->outcome != OffLoopInflater::Outcome::inflating ||
          shared->pending.empty()) {
        shared->pending.clear();
        // Clearing the flag under the lock that found the queue empty means a piece fed later sees
        // it and starts a new worker.
        shared->running = false;
        if (shared->receiver) {
          // Posted under the lock, because the destructor needs the same lock to clear the
          // receiver.
          QMetaObject::invokeMethod(shared->receiver, shared->caughtUp, Qt::QueuedConnection);
        }
        return;
      }
      piece = std::move(shared->pending.front());
      shared->pending.pop_front();
    }
    auto outcome = OffLoopInflater::Outcome::inflating;
    if (!shared->decoder.feed(piece, shared->body, shared->cap)) {
      outcome = OffLoopInflater::Outcome::damaged;
    } else if (shared->cap > 0 && shared->body.size() > shared->cap) {
      // A body of exactly the cap passes; one byte more fails.
      outcome = OffLoopInflater::Outcome::tooLarge;
    }
    if (outcome != OffLoopInflater::Outcome::inflating) {
      // No lock is needed yet, since `running` is still true and the body is the worker's.
      shared->body.clear();
      const std::lock_guard lock(shared->mutex);
      shared->outcome = outcome;
    }
  }
}

}  // namespace

OffLoopInflater::OffLoopInflater(std::int64_t cap, QObject* receiver,
                                 std::function<void()> caughtUp)
    : m_shared(std::make_shared<Shared>()) {
  m_shared->cap = cap;
  m_shared->receiver = receiver;
  m_shared->caughtUp = std::move(caughtUp);
}

OffLoopInflater::~OffLoopInflater() {
  // A worker still inflating finishes its piece, then lets the rest go with the last reference.
  const std::lock_guard lock(m_shared->mutex);
  m_shared->receiver = nullptr;
  m_shared->cancelled = true;
  m_shared->pending.clear();
}

void OffLoopInflater::feed(QByteArray piece) {
  // RequestRun::onFinished() collects again after the last inflate; queueing that empty read would
  // make the inflater busy again each time.
  if (piece.isEmpty()) return;
  const std::lock_guard lock(m_shared->mutex);
  if (m_shared->cancelled || m_shared->outcome != Outcome::inflating) return;
  m_shared->pending.push_back(std::move(piece));
  // One worker at a time keeps the pieces in order and the decoder unshared.
  if (m_shared->running) return;
  m_shared->running = true;
  QThreadPool::globalInstance()->start([shared = m_shared] { drain(shared); });
}

// The outcome stays as it is; a running worker notices the flag after its current piece.
void OffLoopInflater::cancel() {
  const std::lock_guard lock(m_shared->mutex);
  m_shared->cancelled = true;
  m_shared->pending.clear();
}

bool OffLoopInflater::busy() const {
  const std::lock_guard lock(m_shared->mutex);
  return m_shared->running || !m_shared->pending.empty();
}

OffLoopInflater::Outcome OffLoopInflater::outcome() const {
  const std::lock_guard lock(m_shared->mutex);
  return m_shared->outcome;
}

bool OffLoopInflater::complete() const {
  const std::lock_guard lock(m_shared->mutex);
  // Testing `running` first keeps the decoder from being read while the worker uses it.
  return !m_shared->running && m_shared->decoder.complete();
}

QByteArray OffLoopInflater::takeBody() {
  const std::lock_guard lock(m_shared->mutex);
  if (m_shared->running) return {};
  // Moves the body out, so a second call gives an empty one.
  return std::exchange(m_shared->body, {});
}

}  // namespace tarvio::support::http::detail
