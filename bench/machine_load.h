#pragma once

// What every benchmark prints beside its figures: the machine's load, and times in milliseconds.
#include <chrono>
#include <string>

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

}  // namespace tarvio::bench
