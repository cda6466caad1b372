#pragma once

#include <cstdint>

namespace tarvio::sports {

// The resident memory of this process in bytes (Linux: /proc/self/statm; Windows: the working
// set). Throws std::runtime_error saying why when the system does not tell.
std::int64_t processResidentBytes();

}  // namespace tarvio::sports
