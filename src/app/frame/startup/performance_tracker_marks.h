#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "panel/performance_marks.h"
#include "playback/performance_tracker.h"

namespace tarvio::frame {

// The sign-in timings of the panel layer, recorded by the process-wide tracker.
class PerformanceTrackerMarks : public panel::PerformanceMarks {
 public:
  explicit PerformanceTrackerMarks(playback::PerformanceTracker& tracker) : m_tracker(tracker) {}

  void start(const std::string& name) override;
  std::optional<std::int64_t> end(const std::string& name) override;

 private:
  playback::PerformanceTracker& m_tracker;
};

}  // namespace tarvio::frame
