#include "panel/operator/iptv_routes_api_payload.h"

#include <algorithm>

#include "data/config/address_list.h"
#include "panel/operator/operator_panel_log.h"
#include "support/json/lenient.h"

namespace tarvio::panel {

using namespace support::json;

IptvRoutesApiPayload IptvRoutesApiPayload::fromJson(const Value& data) {
  const Value updated = data["updated_at"];
  IptvRoutesApiPayload p{
      .routesVersion = asInt(data, "routes_version"),
      .updatedAt = updated.isAbsent() ? std::nullopt : std::optional(textOf(updated)),
      .routes = IptvBackendEndpoint::listFromJson(data["routes"]),
  };
  const auto unusable = std::remove_if(p.routes.begin(), p.routes.end(), [](const auto& route) {
    return !data::isHttpAddress(route.baseUrl());
  });
  if (unusable != p.routes.end()) {
    qCWarning(lcPanelSync) << "route catalogue:" << std::distance(unusable, p.routes.end())
                           << "routes dropped, their address is not http or https";
    p.routes.erase(unusable, p.routes.end());
  }
  return p;
}

}  // namespace tarvio::panel
