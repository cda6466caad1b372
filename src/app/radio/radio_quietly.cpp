/*
 * Awaits a task and ends normally even when that task throws.
 */
#include "radio/radio_quietly.h"

#include <utility>

namespace tarvio::radio {

QCoro::Task<void> radioQuietly(QCoro::Task<void> task) {
  try {
    co_await std::move(task);
  } catch (...) {
  }
}

}  // namespace tarvio::radio
