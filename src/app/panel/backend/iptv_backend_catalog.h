#pragma once

#include <string>
#include <vector>

#include "panel/backend/iptv_backend_endpoint.h"

namespace tarvio::panel {

// The built-in streaming backends: the operator's configured backend hosts, in order.
class IptvBackendCatalog {
 public:
  // Given lists longer than this are complete and get no built-in backends.
  static constexpr std::size_t kCompleteListSize = 7;

  // The configured built-in backends (operator settings).
  static const std::vector<IptvBackendEndpoint>& builtIn();
  // One endpoint per base address: id = the first label of its host name, label = the host
  // name, priority 0.
  static std::vector<IptvBackendEndpoint> fromHosts(const std::vector<std::string>& hosts);

  // A list of more than seven endpoints as it is; otherwise the given ones followed by the
  // built-in ones, usable hosts only, each base address once.
  static std::vector<IptvBackendEndpoint> mergeWithCatalog(
      const std::vector<IptvBackendEndpoint>& endpoints);
  static std::vector<IptvBackendEndpoint> mergeWithCatalog(
      const std::vector<IptvBackendEndpoint>& endpoints,
      const std::vector<IptvBackendEndpoint>& catalogue);
};

}  // namespace tarvio::panel
