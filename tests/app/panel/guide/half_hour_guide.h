/*
 * Builds runs of back-to-back half-hour programmes for tests, once as catalogue rows and once as
 * cache entries. Both loops step by 1800 seconds and number titles from 1, so the same firstStart
 * gives matching times in either form. A count of zero gives an empty list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/records/epg_entry.h"
#include "test_catalogue.h"

namespace tarvio::panel::test {

// count half-hour programmes of the panel from firstStart: "Show 1", "Show 2", ...
inline std::vector<test_panel::CatalogueProgramme> halfHourProgrammes(int streamId, int count,
                                                                      std::int64_t firstStart) {
  std::vector<test_panel::CatalogueProgramme> out;
  for (int i = 0; i < count; ++i) {
    // Each stop equals the next start, so no gap opens: programme 3 starts at firstStart + 3600.
    const std::int64_t start = firstStart + i * 1800;
    out.push_back({streamId, start, start + 1800, "Show " + std::to_string(i + 1), "About it"});
  }
  return out;
}

// count half-hour cache entries from firstStart: "<title> 1", "<title> 2", ...
inline std::vector<data::EpgEntry> halfHourEntries(int count, std::int64_t firstStart,
                                                   const std::string& title = "Cached") {
  std::vector<data::EpgEntry> out;
  for (int i = 0; i < count; ++i) {
    const std::int64_t start = firstStart + i * 1800;
    // The id is the start time as text, so two runs from one firstStart share their ids.
    out.push_back(data::EpgEntry{.id = std::to_string(start),
                                 .title = title + " " + std::to_string(i + 1),
                                 .startTimestamp = start,
                                 .stopTimestamp = start + 1800,
                                 .source = ""});
  }
  return out;
}

}  // namespace tarvio::panel::test
