#pragma once

#include <deque>
#include <memory>

#include <QCoro/QCoroTask>

#include "support/coro/wakeup.h"

namespace tarvio::frame {

// Lets asynchronous writers of one state run one after another, in the order they asked: a
// writer builds its change from the state when its turn comes, so no change is lost. UI thread
// only.
class SerialTurns {
 public:
  // Ends the turn when destroyed.
  class Turn {
   public:
    explicit Turn(SerialTurns* turns) : m_turns(turns) {}
    Turn(Turn&& other) noexcept : m_turns(other.m_turns) { other.m_turns = nullptr; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn() {
      if (m_turns) m_turns->release();
    }

   private:
    SerialTurns* m_turns;
  };

  SerialTurns() = default;
  SerialTurns(const SerialTurns&) = delete;
  SerialTurns& operator=(const SerialTurns&) = delete;

  // Waits until every earlier turn has ended.
  QCoro::Task<Turn> next();
  // Whether a turn is running or waiting.
  bool busy() const { return m_busy; }

 private:
  void release();

  bool m_busy = false;
  std::deque<std::shared_ptr<support::Wakeup>> m_waiting;
};

}  // namespace tarvio::frame
