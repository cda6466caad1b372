#include "frame/startup_content_warmup.h"

#include "frame/startup_providers.h"

namespace tarvio::frame {

QCoro::Task<void> StartupContentWarmup::warm(support::state::ProviderContainer& c) {
  reportStartupMilestone(c, 0);
  reportStartupMilestone(c, 1);
  reportStartupMilestone(c, 3);
  reportStartupMilestone(c, 4);
  reportStartupMilestone(c, 5);
  markContentCacheReady(c);
  co_return;
}

}  // namespace tarvio::frame
