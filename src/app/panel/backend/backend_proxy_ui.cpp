/*
 * Gives a backend its number and its numbered label by handing both to RouteSelectorUi, so the two
 * classes count alike. What differs is the text, taken from backendProxyNumber. A label asked for
 * by endpoint goes by its id; the endpoint's other fields play no part.
 */
#include "panel/backend/backend_proxy_ui.h"

#include "panel/backend/route_selector_ui.h"

namespace tarvio::panel {

int BackendProxyUi::index1(const std::vector<IptvBackendEndpoint>& endpoints, std::string_view id) {
  return RouteSelectorUi::index1(endpoints, id);
}

std::string BackendProxyUi::label(const BackendUiStrings& strings,
                                  const std::vector<IptvBackendEndpoint>& endpoints,
                                  std::string_view id) {
  return RouteSelectorUi::numberedLabel(strings, endpoints, id,
                                        &BackendUiStrings::backendProxyNumber);
}

std::string BackendProxyUi::labelForEndpoint(const BackendUiStrings& strings,
                                             const std::vector<IptvBackendEndpoint>& endpoints,
                                             const IptvBackendEndpoint& endpoint) {
  return label(strings, endpoints, endpoint.id);
}

}  // namespace tarvio::panel
