#pragma once

#include "support/state/change_notifier.h"
#include "support/state/provider_container.h"
#include "support/state/subscription.h"

namespace tarvio::frame {

// Tells the router to run its redirect again whenever the session or a start-up gate changes.
class RouterNotifier : public support::state::ChangeNotifier {
 public:
  explicit RouterNotifier(support::state::ProviderContainer& container);

  support::state::ProviderContainer& container() const { return m_container; }

 private:
  support::state::ProviderContainer& m_container;
  support::state::Subscription m_auth;
  support::state::Subscription m_content;
  support::state::Subscription m_splash;
};

}  // namespace tarvio::frame
