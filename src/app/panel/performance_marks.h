#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvio::panel {

// Named timings of the session restore ("bootstrap", "secure_storage", "xtream_auth"). The
// playback engine's PerformanceTracker is the one real implementation; the application frame
// hands an adapter over the container's tracker to AuthRepository. UI thread only.
class PerformanceMarks {
 public:
  virtual ~PerformanceMarks() = default;
  // Remembers now under the name, replacing an earlier start.
  virtual void start(const std::string& name) = 0;
  // The milliseconds since the start of that name (and forgets it); none when none was started.
  virtual std::optional<std::int64_t> end(const std::string& name) = 0;
};

}  // namespace tarvio::panel
