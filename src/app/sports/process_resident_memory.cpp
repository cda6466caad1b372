/*
 * Asks the operating system how much physical memory the process holds now, with one branch
 * compiled per platform, and throws when the answer cannot be had instead of returning a
 * misleading number.
 */
#include "sports/process_resident_memory.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <fstream>

#include <unistd.h>
#endif

namespace tarvio::sports {

std::int64_t processResidentBytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
    throw std::runtime_error("GetProcessMemoryInfo failed, error " +
                             std::to_string(GetLastError()));
  }
  return static_cast<std::int64_t>(counters.WorkingSetSize);
#else
  std::ifstream statm("/proc/self/statm");
  std::int64_t sizePages = 0;
  std::int64_t residentPages = 0;
  // The file counts in pages. The total size comes first and is read only to reach the resident
  // count.
  if (!(statm >> sizePages >> residentPages)) {
    throw std::runtime_error("/proc/self/statm unreadable");
  }
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) throw std::runtime_error("page size unknown");
  return residentPages * pageSize;
#endif
}

}  // namespace tarvio::sports
