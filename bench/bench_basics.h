#pragma once

// What every benchmark over a window or an event loop shares: the machine's load and a spun
// event loop.
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace tarvio::bench {

inline std::string loadAverage() {
  QFile file("/proc/loadavg");
  if (!file.open(QIODevice::ReadOnly)) return "?";
  return file.readLine().trimmed().toStdString();
}

inline void spin(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace tarvio::bench
