#include "frame/backend/iptv_server_base_url_provider.h"

#include "frame/backend/iptv_backend_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"

namespace tarvio::frame {

using support::state::Ref;

const support::state::Provider<std::optional<std::string>> iptvServerBaseUrlProvider(
    "iptvServerBaseUrlProvider", [](Ref& ref) -> std::optional<std::string> {
      const auto auth = ref.watch(authProvider);
      if (!auth.session) return std::nullopt;
      const bool adaptive = ref.select(appPreferencesProvider, [](const AppPreferencesState& s) {
        return s.preferences.adaptiveBackendEnabled;
      });
      const auto& server = auth.session->account.serverUrl;
      if (!adaptive) return server;
      // Selected, not watched: the repositories built over the address are made again only when
      // it changes, not at every probe run.
      return ref.select(backendSelectorServiceProvider, [server](ObservedBackendSelector* s) {
        return s->resolveServerUrl(server);
      });
    });

}  // namespace tarvio::frame
