/*
 * Ties global search to the container: one provider gathers the three repositories, the other
 * makes the notifier that searches them.
 */
#include "shell/global_search_providers.h"

#include <cstdint>

#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/session/auth_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::shell {

using support::state::Ref;

const support::state::Provider<GlobalSearchNotifier::Sources> globalSearchSourcesProvider(
    "globalSearchSourcesProvider", [](Ref& ref) {
      return GlobalSearchNotifier::Sources{ref.watch(frame::liveRepositoryProvider),
                                           ref.watch(frame::vodRepositoryProvider),
                                           ref.watch(frame::seriesRepositoryProvider)};
    });

const support::state::StateNotifierProvider<GlobalSearchNotifier> globalSearchProvider(
    "globalSearchProvider", [](Ref& ref) {
      // A new account or a sign-out makes a new notifier: the old results go with it.
      ref.select(frame::authProvider, [](const frame::AuthState& s) {
        // Only the account's id is picked out of the session state, with 0 standing for no
        // session.
        return s.session ? s.session->account.id : std::int64_t{0};
      });
      auto& c = ref.container();
      // The notifier gets a function, not the repositories, so each search asks the container
      // afresh. It holds the container by reference and must not outlive it.
      return std::make_unique<GlobalSearchNotifier>(
          [&c] { return c.read(globalSearchSourcesProvider); });
    });

}  // namespace tarvio::shell
