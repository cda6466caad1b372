/*
 * Turns the panel's route catalogue from JSON into a payload and filters out routes with unusable
 * addresses. The other fields are read leniently, and dropped routes do not fail the load.
 */
#include "panel/operator/iptv_routes_api_payload.h"

#include <algorithm>

#include "data/config/address_list.h"
#include "data/records/package_fields.h"
#include "panel/operator/operator_panel_log.h"
#include "support/json/lenient.h"
#include "support/text/text_functions.h"

namespace tarvio::panel {

using namespace support::json;

namespace {

// A host written with a scheme other than http or https ("ftp://…", "file://…"); a bare host
// name gets https in front of it later.
bool hasOtherScheme(const std::string& host) {
  const auto at = host.find("://");
  if (at == std::string::npos) return false;
  // Lower-casing makes "HTTPS" count as https.
  const std::string scheme = support::text::lowerAscii(host.substr(0, at));
  return scheme != "http" && scheme != "https";
}

}  // namespace

IptvRoutesApiPayload IptvRoutesApiPayload::fromJson(const Value& data) {
  const Value updated = data["updated_at"];
  IptvRoutesApiPayload p{
      .routesVersion = asInt(data, "routes_version"),
      .updatedAt = updated.isAbsent() ? std::nullopt : std::optional(textOf(updated)),
      .routes = IptvBackendEndpoint::listFromJson(data["routes"]),
  };
  // A route must pass both checks, on its host as written and on the base address built from it.
  // The kept routes move to the front in their old order.
  const auto unusable = std::remove_if(p.routes.begin(), p.routes.end(), [](const auto& route) {
    return hasOtherScheme(route.host) || !data::isHttpAddress(route.baseUrl());
  });
  if (unusable != p.routes.end()) {
    // Counted before the erase, which invalidates the iterator.
    qCWarning(lcPanelSync) << "route catalogue:" << std::distance(unusable, p.routes.end())
                           << "routes dropped, their address is not http or https";
    p.routes.erase(unusable, p.routes.end());
  }
  return p;
}

}  // namespace tarvio::panel
