/*
 * Combines the session and the chosen base address into the credentials that repositories are
 * built from. watch() reads both through the Ref and passes them to of(), which needs no Ref.
 */
#include "frame/catalogue/catalogue_access.h"

#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/session/auth_providers.h"

namespace tarvio::frame {

data::PlaybackUrls CatalogueAccess::urls() const {
  return data::PlaybackUrls(credentials.serverUrl, credentials.username, credentials.password);
}

std::vector<std::string> CatalogueAccess::secrets() const {
  std::vector<std::string> out;
  // Empty values are skipped, so the list holds zero to two entries.
  if (!credentials.username.empty()) out.push_back(credentials.username);
  if (!credentials.password.empty()) out.push_back(credentials.password);
  return out;
}

std::optional<CatalogueAccess> CatalogueAccess::of(const AuthState& auth,
                                                   std::optional<std::string> baseUrl) {
  if (!auth.session) return std::nullopt;
  const auto& session = *auth.session;
  const auto& user = session.auth.userInfo;
  // The login comes from the session's user info, the id and fallback server from its account.
  // Only a missing base address falls back; an empty string would be kept.
  return CatalogueAccess{.accountId = session.account.id,
                         .credentials = {.serverUrl = baseUrl.value_or(session.account.serverUrl),
                                         .username = user.username,
                                         .password = user.password}};
}

std::optional<CatalogueAccess> CatalogueAccess::watch(support::state::Ref& ref) {
  const auto auth = ref.watch(authProvider);
  // Watched even while signed out, so a change of either value rebuilds the caller.
  auto baseUrl = ref.watch(iptvServerBaseUrlProvider);
  return of(auth, std::move(baseUrl));
}

const support::state::Provider<panel::HttpClientProfiles> catalogueClientProfilesProvider(
    "catalogueClientProfilesProvider",
    [](support::state::Ref&) { return panel::HttpClientProfiles{}; });

}  // namespace tarvio::frame
