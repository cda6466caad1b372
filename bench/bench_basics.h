#pragma once

// What every benchmark shares: the machine's load printed beside its figures, times in
// milliseconds, a spun event loop.
#include <chrono>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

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

}  // namespace tarvio::bench
