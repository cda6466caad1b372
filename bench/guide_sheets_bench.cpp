// The guide sheets' list rules at the size of a full guide, as they run on the UI loop: the
// player panel's listing (buildMergedPlayerEpgListings), the timeline rows
// (buildPlayerEpgTimelineList) and its first focus (playerEpgTimelineFocusIndex) over 2,000
// entries, each run per key event; and the grid sheet's sort, day grouping and scroll estimate
// over 2,000 entries spread across 14 days, run once per list it receives. Targets on the
// development machine: 1 ms for each rule, 8 ms for the grid's three steps together.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_basics.h"
#include "data/records/epg_entry.h"
#include "live/epg_grid_sheet.h"
#include "live/player_epg_list_rules.h"

namespace {

using tarvio::data::EpgEntry;
using tarvio::live::EpgGridSheet;

constexpr int kEntries = 2'000;
constexpr int kRuns = 200;
constexpr double kRuleTargetMs = 1;
constexpr double kGridTargetMs = 8;
constexpr std::int64_t kNow = 1'700'002'800 + 600;

// `count` programmes of `minutes` each, centred on now, in a shuffled order with a few repeats.
std::vector<EpgEntry> guide(int count, int minutes) {
  std::vector<EpgEntry> out;
  out.reserve(static_cast<std::size_t>(count));
  const std::int64_t first = kNow - std::int64_t(count / 2) * minutes * 60;
  for (int i = 0; i < count; ++i) {
    const int slot = (i * 7919) % count;  // a fixed shuffle
    EpgEntry e;
    e.title = "Emisiunea " + std::to_string(slot % 600);
    e.startTimestamp = first + std::int64_t(slot) * minutes * 60;
    e.stopTimestamp = e.startTimestamp + minutes * 60;
    e.hasArchive = slot % 3 == 0;
    out.push_back(e.withResolvedStartEnd());
  }
  return out;
}

// The median of `kRuns` runs, in milliseconds.
template <class F>
double medianOf(F&& run) {
  std::vector<double> times;
  times.reserve(kRuns);
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(tarvio::bench::msSince(start));
  }
  std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
  return times[kRuns / 2];
}

void report(const char* what, double ms, double targetMs) {
  std::printf("%-48s %8.3f ms  (target %.0f ms%s)\n", what, ms, targetMs,
              ms <= targetMs ? "" : ", MISSED");
}

}  // namespace

int main() {
  std::printf("guide sheets over %d entries; load average %s\n", kEntries,
              tarvio::bench::loadAverage().c_str());
  // 30-minute programmes: 2,000 of them span about six weeks around now.
  const std::vector<EpgEntry> listings = guide(kEntries, 30);
  const std::optional<EpgEntry> now = tarvio::live::resolveTimelineNowPlaying(listings, {}, kNow);
  const std::optional<EpgEntry> next =
      tarvio::live::resolveTimelineNextPlaying(listings, {}, now, kNow);
  std::size_t sink = 0;

  report("panel listing (merged)", medianOf([&] {
           sink += tarvio::live::buildMergedPlayerEpgListings(listings, now, next).size();
         }),
         kRuleTargetMs);
  std::vector<EpgEntry> timeline;
  report("timeline rows",
         medianOf([&] { timeline = tarvio::live::buildPlayerEpgTimelineList(listings, now); }),
         kRuleTargetMs);
  int focus = 0;
  report("timeline first focus",
         medianOf([&] { focus = tarvio::live::playerEpgTimelineFocusIndex(timeline, now, kNow); }),
         kRuleTargetMs);
  std::printf("    %zu rows, focus on row %d\n", timeline.size(), focus);

  // About 143 programmes a day over 14 days.
  const std::vector<EpgEntry> twoWeeks = guide(kEntries, 14 * 24 * 60 / kEntries);
  const std::string today = EpgGridSheet::todayKey(kNow);
  std::size_t days = 0;
  double offset = 0;
  report("grid: sort, days and scroll estimate", medianOf([&] {
           const std::vector<EpgEntry> sorted = EpgGridSheet::sortedListings(twoWeeks);
           const std::vector<EpgGridSheet::Day> byDay = EpgGridSheet::groupByDay(sorted, today);
           const int onAir = tarvio::live::playerEpgTimelineFocusIndex(sorted, std::nullopt, kNow);
           offset =
               EpgGridSheet::estimateScrollOffset(byDay, sorted[static_cast<std::size_t>(onAir)]);
           days = byDay.size();
         }),
         kGridTargetMs);
  std::printf("    %zu days, offset %.0f (sink %zu)\n", days, offset, sink);
  return 0;
}
