#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tarvio::sports::test {

// The process's time zone for the life of the guard, whatever the machine's; the zone before
// comes back afterwards. Europe/Bucharest is UTC+2 in winter and UTC+3 in summer.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) m_previous = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (m_previous) {
      ::setenv("TZ", m_previous->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> m_previous;
};

// The two zones every local-time rule is tested in.
inline constexpr const char* kZones[] = {"Europe/Bucharest", "UTC"};

// Epoch milliseconds of a local date and time in the current zone.
inline std::int64_t localMs(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime)
      .toMSecsSinceEpoch();
}

}  // namespace tarvio::sports::test
