/*
 * Builds endpoints from the configured host names and appends them to endpoint lists that are not
 * already long enough.
 */
#include "panel/backend/iptv_backend_catalog.h"

#include "data/config/operator_settings.h"

namespace tarvio::panel {

const std::vector<IptvBackendEndpoint>& IptvBackendCatalog::builtIn() {
  // Built once, on the first call; later changes to the settings do not reach it.
  static const std::vector<IptvBackendEndpoint> catalogue =
      fromHosts(data::OperatorSettings::current().backendHosts);
  return catalogue;
}

std::vector<IptvBackendEndpoint> IptvBackendCatalog::fromHosts(
    const std::vector<std::string>& hosts) {
  std::vector<IptvBackendEndpoint> out;
  out.reserve(hosts.size());
  for (const auto& host : hosts) {
    const std::string name = IptvBackendEndpoint::hostKey(host);
    // A name "eu1.example.net" gets the id "eu1"; without a dot, find returns npos and the whole
    // name is the id.
    out.push_back({name.substr(0, name.find('.')), host, name, 0});
  }
  return out;
}

std::vector<IptvBackendEndpoint> IptvBackendCatalog::mergeWithCatalog(
    const std::vector<IptvBackendEndpoint>& endpoints) {
  return mergeWithCatalog(endpoints, builtIn());
}

std::vector<IptvBackendEndpoint> IptvBackendCatalog::mergeWithCatalog(
    const std::vector<IptvBackendEndpoint>& endpoints,
    const std::vector<IptvBackendEndpoint>& catalogue) {
  // A list above this size comes back untouched, without the deduplication below.
  if (endpoints.size() > kCompleteListSize) return endpoints;
  std::vector<IptvBackendEndpoint> all = endpoints;
  all.insert(all.end(), catalogue.begin(), catalogue.end());
  return IptvBackendEndpoint::dedupeWithPrimary("", all);
}

}  // namespace tarvio::panel
