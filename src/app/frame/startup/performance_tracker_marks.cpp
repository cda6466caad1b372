/*
 * Hands both calls to the tracker it was given, reading the names as UTF-8 and passing the result
 * back unchanged.
 */
#include "frame/startup/performance_tracker_marks.h"

#include <QString>

namespace tarvio::frame {

void PerformanceTrackerMarks::start(const std::string& name) {
  m_tracker.start(QString::fromStdString(name));
}

std::optional<std::int64_t> PerformanceTrackerMarks::end(const std::string& name) {
  return m_tracker.end(QString::fromStdString(name));
}

}  // namespace tarvio::frame
