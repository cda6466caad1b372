#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/router/route_definition.h"
#include "support/router/route_page.h"

namespace tarvio::support::router {

// Finds the routes of a location: the pages from the top-level route down to the matched child
// (so a detail page comes with its list page under it). Percent-encoded parameters are decoded.
class RouteMatcher {
 public:
  explicit RouteMatcher(std::vector<RouteDefinition> routes) : m_routes(std::move(routes)) {}

  // None when no route matches the path.
  std::optional<std::vector<RoutePage>> match(const std::string& location) const;

  // The path of a location (no query, no fragment; a trailing "/" dropped except for "/").
  static std::string pathOf(const std::string& location);

 private:
  std::vector<RouteDefinition> m_routes;
};

}  // namespace tarvio::support::router
