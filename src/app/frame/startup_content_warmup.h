#pragma once

#include <QCoro/QCoroTask>

#include "support/state/provider_container.h"

namespace tarvio::frame {

// Fills the catalogue caches of a signed-in start before the shell opens, and opens the content
// gate at its end.
class StartupContentWarmup {
 public:
  static QCoro::Task<void> warm(support::state::ProviderContainer& c);
};

}  // namespace tarvio::frame
