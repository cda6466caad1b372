#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "support/coro/wakeup.h"
#include "support/errors/timeout_error.h"

namespace tarvio::support {

namespace detail {

template <typename T>
struct TimeoutRace {
  Wakeup wakeup;
  bool done = false;
  std::exception_ptr error;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
};

// Runs the task to its end on its own, whoever is still waiting; the shared state outlives both.
template <typename T>
QCoro::Task<void> settleInto(QCoro::Task<T> task, std::shared_ptr<TimeoutRace<T>> race) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      race->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    race->error = std::current_exception();
  }
  race->done = true;
  race->wakeup.notify();
}

}  // namespace detail

// The task's result, or TimeoutError(message) when it has not finished within the limit. On a
// time-out, onTimeout runs first (give it a way to stop the work, such as cancelling its
// request), and the stopped task is then waited for, at most settleGrace, so that none of its
// work is left running once the caller goes on (or the program ends). Without onTimeout the task
// keeps running to its end and its result is dropped.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit,
                           std::string message = "Timeout", std::function<void()> onTimeout = {},
                           std::chrono::milliseconds settleGrace = std::chrono::seconds(2)) {
  auto race = std::make_shared<detail::TimeoutRace<T>>();
  detail::settleInto(std::move(task), race);
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [race] { race->wakeup.notify(); });
  if (!race->done) {
    timer.start(limit);
    co_await race->wakeup;
  }
  if (!race->done) {
    if (onTimeout) {
      onTimeout();
      race->wakeup.reset();
      if (!race->done) {
        timer.start(settleGrace);
        co_await race->wakeup;
      }
    }
    throw TimeoutError(message);
  }
  if (race->error) std::rethrow_exception(race->error);
  if constexpr (!std::is_void_v<T>) co_return std::move(*race->value);
}

}  // namespace tarvio::support
