#pragma once

#include <cstdint>

#include <sys/resource.h>

// Global, so it reads the same beside every test namespace. The process's peak resident memory so
// far, in bytes (Linux reports kilobytes).
inline std::int64_t peakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}
