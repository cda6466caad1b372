#pragma once

// What every benchmark shares: the machine's load printed beside its figures, times in
// milliseconds, a spun event loop.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

namespace tarvio::bench {

inline std::string loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return "unknown";
  return file.readLine().trimmed().toStdString();
}

inline double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline void spin(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Spins the event loop until `condition` holds (true) or `limitMs` passed (false).
template <class F>
bool waitFor(F&& condition, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

// The fastest of `runs` runs, in milliseconds.
template <class F>
double bestOf(int runs, F&& run) {
  double out = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    out = std::min(out, msSince(start));
  }
  return out;
}

// The longest gap between turns of the UI loop while `run` waits on it (spinning the loop).
template <class F>
double longestStall(F&& run) {
  QTimer ticker;
  ticker.setInterval(0);
  auto last = std::chrono::steady_clock::now();
  double longest = 0;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longest = std::max(longest, msSince(last));
    last = std::chrono::steady_clock::now();
  });
  ticker.start();
  last = std::chrono::steady_clock::now();
  run();
  longest = std::max(longest, msSince(last));
  ticker.stop();
  return longest;
}

// The value below which the share `p` (0 to 1) of the values lies; 0 without values.
inline double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

}  // namespace tarvio::bench
