#pragma once

#include <cstdint>

namespace tarvio::panel {

// What the route catalogue cache knows of itself.
struct IptvRoutesCacheMeta {
  std::int64_t routesVersion = 0;  // 0 when the stored value is null
  std::int64_t cachedAt = 0;       // epoch ms; 0 when null

  bool operator==(const IptvRoutesCacheMeta&) const = default;
};

}  // namespace tarvio::panel
