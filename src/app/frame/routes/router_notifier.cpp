/*
 * Merges three provider subscriptions into one change signal. The values passed to the callback
 * are ignored, because the redirect reads the current ones from the container when it runs.
 */
#include "frame/routes/router_notifier.h"

#include "frame/session/auth_providers.h"
#include "frame/startup/startup_providers.h"

namespace tarvio::frame {

RouterNotifier::RouterNotifier(support::state::ProviderContainer& container)
    : m_container(container) {
  auto changed = [this](const auto&, const auto&) { notifyListeners(); };
  m_auth = container.listen(authProvider, changed);
  m_content = container.listen(contentCacheReadyProvider, changed);
  m_splash = container.listen(splashExitReadyProvider, changed);
}

}  // namespace tarvio::frame
