#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "panel/backend/backend_ui_strings.h"
#include "panel/backend/iptv_backend_endpoint.h"

namespace tarvio::panel {

// The short route labels ("Route - <n>") of the route selector, the route badge and the guide
// bar.
class RouteSelectorUi {
 public:
  // The 1-based position of the first endpoint with the id; 0 for an empty id or none found.
  static int index1(const std::vector<IptvBackendEndpoint>& endpoints, std::string_view id);
  // "Route - <n>", or the not-probed text when the id is not in the list.
  static std::string label(const BackendUiStrings& strings,
                           const std::vector<IptvBackendEndpoint>& endpoints, std::string_view id);
  static std::string labelForEndpoint(const BackendUiStrings& strings,
                                      const std::vector<IptvBackendEndpoint>& endpoints,
                                      const IptvBackendEndpoint& endpoint);

  // The numbered text of the id's position (`number` of the strings), or the not-probed text.
  using NumberText = std::string (BackendUiStrings::*)(int) const;
  static std::string numberedLabel(const BackendUiStrings& strings,
                                   const std::vector<IptvBackendEndpoint>& endpoints,
                                   std::string_view id, NumberText number);
};

}  // namespace tarvio::panel
