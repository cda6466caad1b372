#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QByteArray>

class QObject;

namespace tarvio::support::http::detail {

// Inflates a coded answer body on a worker, the pieces in the order they arrived, so that a large
// answer's inflate never holds the UI loop; like ContentDecoder it stops once the body passes
// the cap (0: none). Pieces are given and the outcome read on the UI thread; `caughtUp` runs
// there, through the receiver's event queue, each time the worker has inflated every piece
// given so far or stopped. Nothing runs for a receiver that has gone.
class OffLoopInflater {
 public:
  enum class Outcome { inflating, damaged, tooLarge };

  OffLoopInflater(std::int64_t cap, QObject* receiver, std::function<void()> caughtUp);
  ~OffLoopInflater();
  OffLoopInflater(const OffLoopInflater&) = delete;
  OffLoopInflater& operator=(const OffLoopInflater&) = delete;

  void feed(QByteArray piece);
  // The worker drops the pieces it has not begun.
  void cancel();

  // Pieces given that the worker has not inflated yet.
  bool busy() const;
  Outcome outcome() const;
  // Once caught up: whether the coded stream has ended (or never began), and the body.
  bool complete() const;
  QByteArray takeBody();

  struct Shared;

 private:
  std::shared_ptr<Shared> m_shared;
};

}  // namespace tarvio::support::http::detail
