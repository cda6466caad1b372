#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"

namespace tarvio::live::catchup_fixtures {

// A channel with three days of archive.
inline data::LiveStream withArchive(data::LiveStream stream) {
  stream.tvArchive = true;
  stream.tvArchiveDuration = 3;
  return stream;
}

// A programme of `length` that ended `ago` before `nowMs` (epoch milliseconds of the test's
// clock), its start and end texts in local time.
inline data::EpgEntry endedBefore(std::int64_t nowMs, std::chrono::seconds ago,
                                  std::chrono::seconds length, std::string title = "Știrile") {
  data::EpgEntry programme;
  programme.title = std::move(title);
  programme.stopTimestamp = nowMs / 1000 - ago.count();
  programme.startTimestamp = programme.stopTimestamp - length.count();
  return programme.withResolvedStartEnd();
}

}  // namespace tarvio::live::catchup_fixtures
