/*
 * Keeps each start time in one map until end() subtracts it from the clock's current time and
 * hands the difference to record(), which stores and logs it.
 */
#include "playback/performance_tracker.h"

#include "playback/playback_log.h"

namespace tarvio::playback {

// Only a reference is kept, so the clock must outlive the tracker.
PerformanceTracker::PerformanceTracker(const support::Clock& clock) : m_clock(clock) {}

void PerformanceTracker::start(const QString& name) { m_running[name] = m_clock.nowMs(); }

std::optional<std::int64_t> PerformanceTracker::end(const QString& name) {
  const auto it = m_running.find(name);
  if (it == m_running.end()) return std::nullopt;
  // Started at 1000 and ended at 1250, this gives 250.
  const std::int64_t ms = m_clock.nowMs() - it->second;
  m_running.erase(it);
  record(name, ms);
  return ms;
}

void PerformanceTracker::record(const QString& name, std::int64_t ms) {
  m_results[name] = ms;
  qCInfo(lcPerf).noquote() << QStringLiteral("%1 %2ms").arg(name).arg(ms);
}

void PerformanceTracker::clear() {
  m_running.clear();
  m_results.clear();
}

std::optional<std::int64_t> PerformanceTracker::result(const QString& name) const {
  const auto it = m_results.find(name);
  if (it == m_results.end()) return std::nullopt;
  return it->second;
}

}  // namespace tarvio::playback
