/*
 * Builds the hub's HTTP client from the API profile with this class's connect and receive
 * timeouts, then records its making when diagnostics are given.
 */
#include "sports/the_sports_db_premium_client.h"

#include "panel/http_client_factory.h"
#include "sports/sports_hub_diagnostics.h"

namespace tarvio::sports {

TheSportsDbPremiumClient::TheSportsDbPremiumClient(panel::UserAgentService& userAgent,
                                                   SportsHubDiagnostics* diagnostics) {
  panel::HttpClientProfiles profiles;
  profiles.api = {kConnectTimeout, kReceiveTimeout};
  // The API profile sends "Accept: application/json".
  m_http = panel::HttpClientFactory(userAgent, profiles).createForApi();
  if (diagnostics) diagnostics->onClientInit();
}

}  // namespace tarvio::sports
