#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include <QCoreApplication>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"
#include "live/full_guide_load.h"
#include "support/coro/wakeup.h"

namespace tarvio::live::test {

// A pinned "now" ten minutes into the programme on air; programmes are an hour long and
// `hour` 0 is on air. In Bucharest (the suites' zone) it starts at 01:00 on Wed 15 Nov 2023.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kOnAirStart = 1'700'002'800;
constexpr std::int64_t kNow = kOnAirStart + 600;

inline data::EpgEntry programme(int hour, std::string title) {
  data::EpgEntry e;
  e.title = std::move(title);
  e.startTimestamp = kOnAirStart + hour * kHour;
  e.stopTimestamp = e.startTimestamp + kHour;
  return e.withResolvedStartEnd();
}

inline data::LiveStream guideChannel(std::int64_t id, std::string name, bool archive,
                                     std::int64_t days) {
  data::LiveStream s;
  s.streamId = id;
  s.name = std::move(name);
  s.tvArchive = archive;
  s.tvArchiveDuration = days;
  return s;
}

// The full guide as a test hands it over: the loader waits until `release`.
struct GatedGuide {
  support::Wakeup gate;
  std::vector<data::EpgEntry> answer;
  bool fail = false;
  FullGuideLoader loader() {
    return [this]() -> QCoro::Task<std::vector<data::EpgEntry>> {
      co_await gate;
      if (fail) throw std::runtime_error("guide down");
      co_return answer;
    };
  }
  void release() {
    gate.notify();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
};

}  // namespace tarvio::live::test
