/*
 * Derives the server address from the watched sign-in state, so it follows the session, and gives
 * no value when there is none.
 */
#include "frame/iptv_server_base_url_provider.h"

#include "frame/auth_providers.h"

namespace tarvio::frame {

const support::state::Provider<std::optional<std::string>> iptvServerBaseUrlProvider(
    "iptvServerBaseUrlProvider", [](support::state::Ref& ref) -> std::optional<std::string> {
      const auto auth = ref.watch(authProvider);
      if (!auth.session) return std::nullopt;
      return auth.session->account.serverUrl;
    });

}  // namespace tarvio::frame
