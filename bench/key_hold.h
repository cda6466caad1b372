#pragma once

// A key held as X11 auto-repeat sends it (release/press pairs), timed per step: the key's UI-loop
// work and the time from the press to the window's next swap.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQuickWindow>

#include "bench_basics.h"

namespace tarvio::bench {

inline void sendKey(QQuickWindow& window, QEvent::Type type, int key) {
  QKeyEvent event(type, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &event);
}

struct KeyHold {
  std::vector<double> work;    // ms of UI-loop work per press
  std::vector<double> toSwap;  // ms from the press to the next swap
  int missed = 0;              // presses no frame followed within 200 ms
};

inline KeyHold holdKey(QQuickWindow& window, int key, std::chrono::milliseconds hold,
                       std::chrono::milliseconds repeat) {
  using Clock = std::chrono::steady_clock;
  std::atomic<std::int64_t> swappedAt{0};
  const auto connection = QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&swappedAt] { swappedAt = Clock::now().time_since_epoch().count(); }, Qt::DirectConnection);
  KeyHold out;
  const auto end = Clock::now() + hold;
  bool first = true;
  while (Clock::now() < end) {
    const auto stepStart = Clock::now();
    const std::int64_t before = swappedAt;
    if (!first) sendKey(window, QEvent::KeyRelease, key);  // the X11 pair
    sendKey(window, QEvent::KeyPress, key);
    first = false;
    out.work.push_back(std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count());
    if (waitFor([&] { return swappedAt != before; }, 200)) {
      const auto at = Clock::time_point(Clock::duration(swappedAt.load()));
      out.toSwap.push_back(std::chrono::duration<double, std::milli>(at - stepStart).count());
    } else {
      ++out.missed;
    }
    const auto next = stepStart + repeat;
    waitFor([&] { return Clock::now() >= next; }, 1000);
  }
  sendKey(window, QEvent::KeyRelease, key);
  waitFor([] { return false; }, 200);
  QObject::disconnect(connection);
  return out;
}

}  // namespace tarvio::bench
