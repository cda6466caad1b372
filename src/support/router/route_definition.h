#pragma once

#include <string>
#include <vector>

namespace tarvio::support::router {

// Which navigator shows a route's page: the shell's own one (routes inside a shell route) or the
// root one, over the shell.
enum class Navigator { root, shell };

// One route of the table. Top-level paths start with "/", child paths are relative ("legal",
// ":id"); ":name" segments are path parameters. A shell route has no path of its own: its
// children are shown inside the shell by the shell's navigator.
struct RouteDefinition {
  std::string path{};
  std::string name{};  // what the page layer shows for it
  std::vector<RouteDefinition> children{};
  bool shell = false;
  // Routes inside a shell may ask for the root navigator (a player over the shell).
  bool onRoot = false;
};

}  // namespace tarvio::support::router
