#pragma once

#include <chrono>

namespace tarvio::frame {

// The time limits and waits of the content warm-up (tests shorten them). A TV-class device gets
// the longer waits and the shorter limits.
struct ContentWarmupLimits {
  using ms = std::chrono::milliseconds;
  ms fastCategories{18'000};
  ms firstRunStore{50'000};
  ms firstRunHomeLists{35'000};
  ms backgroundCategories{25'000};
  ms backgroundCounts{25'000};
  ms forcedReload{12'000};
  ms rememberedLive{22'000};
  ms guideDelay{2'000};
  ms genrePrefetchWait{4'000};
  ms genrePrefetchWaitTv{55'000};
  ms genrePrefetchLimit{720'000};
  ms genrePrefetchLimitTv{360'000};
  ms enrichmentWait{30'000};
  ms enrichmentWaitTv{120'000};
  ms enrichmentLimit{480'000};
  ms enrichmentLimitTv{240'000};
  ms deviceCheck{3'000};
};

}  // namespace tarvio::frame
