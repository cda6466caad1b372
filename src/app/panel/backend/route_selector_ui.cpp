/*
 * Turns a backend id into a numbered text by its position in the endpoint list. All label
 * functions end in numberedLabel(), which takes the position from index1() and chooses between the
 * numbered and the not-probed text. The number belongs to the list passed in, so reordering that
 * list changes the labels.
 */
#include "panel/backend/route_selector_ui.h"

namespace tarvio::panel {

int RouteSelectorUi::index1(const std::vector<IptvBackendEndpoint>& endpoints,
                            std::string_view id) {
  if (id.empty()) return 0;
  for (std::size_t i = 0; i < endpoints.size(); ++i) {
    // Counting from 1 leaves 0 free for "not found": the id of the third endpoint gives 3. Of
    // equal ids, the first position counts.
    if (endpoints[i].id == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string RouteSelectorUi::numberedLabel(const BackendUiStrings& strings,
                                           const std::vector<IptvBackendEndpoint>& endpoints,
                                           std::string_view id, NumberText number) {
  const int n = index1(endpoints, id);
  // The member pointer lets callers choose the wording while the lookup stays the same.
  return n < 1 ? strings.backendNotProbedYet() : (strings.*number)(n);
}

std::string RouteSelectorUi::label(const BackendUiStrings& strings,
                                   const std::vector<IptvBackendEndpoint>& endpoints,
                                   std::string_view id) {
  return numberedLabel(strings, endpoints, id, &BackendUiStrings::routeNumber);
}

std::string RouteSelectorUi::labelForEndpoint(const BackendUiStrings& strings,
                                              const std::vector<IptvBackendEndpoint>& endpoints,
                                              const IptvBackendEndpoint& endpoint) {
  // Only the id is used, so an endpoint missing from the list gets the not-probed text.
  return label(strings, endpoints, endpoint.id);
}

}  // namespace tarvio::panel
