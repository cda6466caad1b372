// The state container at catalogue scale: 5,000 family members each selecting its own entry of
// one map state (as per-channel guide rows do), and a merge of 10 entries into that map, which
// must rebuild only those 10. Target: the merge under 2 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "support/state/family.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace {

using tarvio::support::state::makeFamily;
using tarvio::support::state::Provider;
using tarvio::support::state::ProviderContainer;
using tarvio::support::state::Ref;
using tarvio::support::state::StateProvider;
using Clock = std::chrono::steady_clock;
using Programmes = std::map<int, std::string>;

constexpr int kMembers = 5000;
constexpr int kMerged = 10;
constexpr int kRounds = 200;
constexpr double kTargetMs = 2.0;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Programmes initial;
  // Every id from 0 to 4999 gets an entry, so the merges below only overwrite entries and the map
  // stays at 5,000.
  for (int id = 0; id < kMembers; ++id) initial[id] = "programme " + std::to_string(id);
  StateProvider<Programmes> guide("guide", initial);
  int rebuilds = 0;
  // The body runs once for each build of a member, so the captured counter tells how many members
  // were rebuilt, the first builds included.
  auto nowPlaying = makeFamily<Provider<std::string>, int>("nowPlaying", [&](Ref& ref, int id) {
    ++rebuilds;
    return ref.select(guide, [id](const Programmes& all) {
      auto it = all.find(id);
      return it == all.end() ? std::string() : it->second;
    });
  });

  ProviderContainer container;
  const auto buildStart = Clock::now();
  std::vector<tarvio::support::state::Subscription> screens;
  screens.reserve(kMembers);
  for (int id = 0; id < kMembers; ++id)
    screens.push_back(container.listen(nowPlaying(id), [](const auto&, const auto&) {}));
  const double buildMs = msSince(buildStart);

  std::vector<double> merges;
  int wrongCounts = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Clears the 5,000 first builds, or the previous round's count, so the check below sees this
    // merge alone.
    rebuilds = 0;
    const auto start = Clock::now();
    container.notifier(guide).update([round](Programmes all) {
      for (int i = 0; i < kMerged; ++i) {
        // The ten ids are distinct because the largest offset, 9 * 491 = 4419, stays below 5000:
        // round 1 writes 97, 588 and so on up to 4516. The text carries the round number, so an
        // entry hit again in a later round still changes value.
        all[(round * 97 + i * 491) % kMembers] = "round " + std::to_string(round);
      }
      return all;
    });
    merges.push_back(msSince(start));
    // Read straight after the update, so only rebuilds that ran inside the timed call are counted.
    if (rebuilds != kMerged) ++wrongCounts;
  }
  std::sort(merges.begin(), merges.end());
  const double median = merges[merges.size() / 2];
  // Multiplying before dividing keeps the integer arithmetic exact: 200 * 95 / 100 gives index
  // 190, with nine slower rounds above it.
  const double p95 = merges[merges.size() * 95 / 100];
  std::printf("state container: %d family members selecting one map state\n", kMembers);
  std::printf("  build and listen to all members   %8.2f ms\n", buildMs);
  std::printf("  merge of %d entries (median)      %8.3f ms\n", kMerged, median);
  std::printf("  merge of %d entries (95th pct)    %8.3f ms  (target %.1f ms: %s)\n", kMerged, p95,
              kTargetMs, p95 <= kTargetMs ? "met" : "MISSED");
  std::printf("  rounds that rebuilt other than %d members: %d of %d\n", kMerged, wrongCounts,
              kRounds);
  // A missed target or a wrong count shows only in the printed text; the exit code stays 0.
  return 0;
}
