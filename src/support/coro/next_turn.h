#pragma once

#include <chrono>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

namespace tarvio::support {

// Resumes on the next turn of the caller's event loop: long work on the UI thread cut into slices
// lets the events that came in meanwhile (a key press) be handled between them.
inline QCoro::Task<void> nextTurn() { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); }

}  // namespace tarvio::support
