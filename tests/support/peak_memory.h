#pragma once

#include <cstddef>
#include <cstdint>

#include <malloc.h>
#include <sys/resource.h>

// Global, so it reads the same beside every test namespace. The process's peak resident memory so
// far, in bytes (Linux reports kilobytes).
inline std::int64_t peakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

// The heap's bytes in use now: the sanitizer's count when it runs (its quarantine of freed blocks
// would swell the resident size), else the C library's.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

inline std::int64_t heapInUse() {
  if (__sanitizer_get_current_allocated_bytes) {
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
  }
  return static_cast<std::int64_t>(mallinfo2().uordblks);
}
