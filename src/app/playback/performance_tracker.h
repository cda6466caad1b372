#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <QString>

#include "support/time/clock.h"

namespace tarvio::playback {

// Named durations of the process (start-up phases, catalogue loads, channel changes), each
// result logged under "Perf" as "<name> <ms>ms". Thread: UI thread only.
class PerformanceTracker {
 public:
  explicit PerformanceTracker(const support::Clock& clock = support::Clock::system());

  // Remembers now for `name`, replacing an earlier start of it.
  void start(const QString& name);
  // Milliseconds since the matching start, stored and logged; none (and nothing logged) when
  // `name` was not started. The start is used up.
  std::optional<std::int64_t> end(const QString& name);
  // Stores and logs a duration measured elsewhere.
  void record(const QString& name, std::int64_t ms);
  void clear();

  // The last duration stored under `name`.
  std::optional<std::int64_t> result(const QString& name) const;

 private:
  const support::Clock& m_clock;
  std::map<QString, std::int64_t> m_running;
  std::map<QString, std::int64_t> m_results;
};

}  // namespace tarvio::playback
