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

namespace tarvio::bench {

inline bool spinUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

inline double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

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
    if (spinUntil([&] { return swappedAt != before; }, 200)) {
      const auto at = Clock::time_point(Clock::duration(swappedAt.load()));
      out.toSwap.push_back(std::chrono::duration<double, std::milli>(at - stepStart).count());
    } else {
      ++out.missed;
    }
    const auto next = stepStart + repeat;
    spinUntil([&] { return Clock::now() >= next; }, 1000);
  }
  sendKey(window, QEvent::KeyRelease, key);
  spinUntil([] { return false; }, 200);
  QObject::disconnect(connection);
  return out;
}

}  // namespace tarvio::bench
