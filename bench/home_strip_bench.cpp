// The home live strip over pools of 2,000, 10,000 and 30,000 channels (a tenth of them pilot
// stations in two or three qualities, folded in the compact list mode): the strip reruns on
// every change of the shown live list, on the UI loop. Target on the development machine: at
// most 5 ms for 10,000 channels (the median of 15 runs). The card checks and the folded channels
// are remembered between runs, as between reruns in the program; the first call of each pool
// pays for them. Also shown: reruns after one channel of the list changed (these fold again),
// and a check that a remembered rerun equals a fresh fold.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QLoggingCategory>

#include "bench_basics.h"
#include "catalogue/live_channel_group_service.h"
#include "data/config/operator_settings.h"
#include "data/records/live_stream.h"
#include "frame/home/cosmic_home_live_strip.h"

namespace {

using tarvio::data::LiveStream;
using Clock = std::chrono::steady_clock;
using tarvio::bench::loadAverage;
using tarvio::bench::msSince;

constexpr double kTargetMs = 5;
constexpr int kTargetPool = 10'000;
constexpr int kRuns = 15;

const char* const kPilots[] = {"Pro TV",        "Antena 1", "Kanal D",       "Digi Sport 1",
                               "Prima Sport 2", "HBO",      "HBO 2",         "Acasa",
                               "Antena 3 CNN",  "TVR 1",    "Eurosport 1",   "National Geographic",
                               "Diva",          "B1 TV",    "Happy Channel", "Cinemax"};
const char* const kQualities[] = {" FHD", " HD", " SD"};

std::vector<LiveStream> pool(int size) {
  std::vector<LiveStream> streams;
  streams.reserve(size);
  for (int i = 0; i < size; ++i) {
    LiveStream s;
    s.streamId = i + 1;
    s.num = i + 1;
    if (i % 10 == 0) {
      const int pilot = (i / 10) % 16;
      s.name = std::string(kPilots[pilot]) + kQualities[(i / 160) % (pilot % 2 == 0 ? 3 : 2)];
    } else {
      s.name = "RO| Channel " + std::to_string(i) + (i % 3 == 0 ? " FHD" : " HD");
      s.epgChannelId = "channel" + std::to_string(i) + ".ro";
    }
    s.categoryName = "Category " + std::to_string(i % 60 + 1);
    streams.push_back(std::move(s));
  }
  return streams;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
  std::printf("home live strip; load average %s\n", loadAverage().c_str());
  const auto settings =
      tarvio::data::OperatorSettings::loadFile(QStringLiteral(TARVIO_LIVE_RULES_SETTINGS));
  tarvio::catalogue::LiveChannelGroupService service;
  service.setTables(tarvio::catalogue::LiveChannelTables::fromIds(settings.liveEpgIds));
  service.setListMode(tarvio::data::LiveListMode::compact);

  std::vector<std::string> priority;
  for (int k = 0; k < 25; ++k) priority.push_back("channel" + std::to_string(k * 37 + 1) + ".ro");
  const std::map<std::string, int> ranks{{"channel11.ro", 1}, {"id:21", 2}, {"channel31.ro", 3}};
  bool missed = false;
  for (const int size : {2'000, 10'000, 30'000}) {
    const auto live = pool(size);
    const std::vector<LiveStream> recent(live.begin(), live.begin() + 20);
    const std::vector<LiveStream> top(live.end() - 10, live.end());
    std::vector<double> times;
    std::size_t shown = 0;
    for (int run = 0; run < kRuns; ++run) {
      const auto start = Clock::now();
      const auto strip = tarvio::frame::buildCosmicHomeLiveStrip(service, live, recent, {}, top,
                                                                 ranks, {}, priority);
      times.push_back(msSince(start));
      shown = strip.channels.size();
    }
    // Setting the list mode again moves the family index on: the next call folds afresh.
    const auto remembered = tarvio::frame::buildCosmicHomeLiveStrip(service, live, recent, {}, top,
                                                                    ranks, {}, priority);
    service.setListMode(service.listMode());
    const auto fresh = tarvio::frame::buildCosmicHomeLiveStrip(service, live, recent, {}, top,
                                                               ranks, {}, priority);
    const bool same =
        remembered.channels == fresh.channels && remembered.trendingRanks == fresh.trendingRanks;
    if (!same) missed = true;
    std::vector<double> changed;
    auto edited = live;
    for (int run = 0; run < kRuns; ++run) {
      edited[static_cast<std::size_t>(run) * 7 + 5].name = "RO| Renamed " + std::to_string(run);
      const auto start = Clock::now();
      const auto strip = tarvio::frame::buildCosmicHomeLiveStrip(service, edited, recent, {}, top,
                                                                 ranks, {}, priority);
      changed.push_back(msSince(start) + 0 * static_cast<double>(strip.channels.size()));
    }
    std::sort(changed.begin(), changed.end());
    const double first = times.front();  // checks every channel not met in a smaller pool
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    // Of that: the folding of families and the card checks alone, over the same pool.
    std::vector<double> folding;
    std::vector<double> checks;
    for (int run = 0; run < kRuns; ++run) {
      auto start = Clock::now();
      const auto rows = service.consolidateForDisplay(live);
      folding.push_back(msSince(start));
      start = Clock::now();
      std::size_t eligible = 0;
      for (const auto& s : live) eligible += tarvio::frame::isEligibleHomeLiveCard(s);
      checks.push_back(msSince(start) + 0 * static_cast<double>(rows.size() + eligible));
    }
    std::sort(folding.begin(), folding.end());
    std::sort(checks.begin(), checks.end());
    const bool target = size == kTargetPool;
    if (target && median > kTargetMs) missed = true;
    std::printf(
        "strip over %6d channels %8.2f ms median, %8.2f ms worst, %8.2f ms first call  "
        "(%zu shown%s)\n",
        size, median, times.back(), first, shown,
        target ? (median <= kTargetMs ? ", target 5 ms" : ", target 5 ms, MISSED") : "");
    std::printf(
        "  after one channel changed %8.2f ms median (folds again); rerun %s a fresh fold\n",
        changed[changed.size() / 2], same ? "equals" : "DIFFERS FROM");
    std::printf(
        "  folding alone %8.2f ms, card checks not remembered %8.2f ms (medians, one pass "
        "each)\n",
        folding[folding.size() / 2], checks[checks.size() / 2]);
  }
  return missed ? 1 : 0;
}
