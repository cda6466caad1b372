#pragma once

#include <any>
#include <map>
#include <string>

#include "support/router/route_definition.h"

namespace tarvio::support::router {

// One page on a navigator's stack: the route it shows and what the location gave it.
struct RoutePage {
  std::string name;      // the route's name; "error" for the error page
  std::string location;  // the full location, with its query
  std::string path;      // the location without the query
  std::map<std::string, std::string> pathParameters;
  std::map<std::string, std::string> queryParameters;
  std::any extra;
  Navigator navigator = Navigator::root;
  std::string error;  // the error page's text
};

}  // namespace tarvio::support::router
