#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/router/route_definition.h"
#include "support/router/route_matcher.h"
#include "support/router/route_page.h"
#include "support/state/change_notifier.h"

namespace tarvio::support::router {

// The location a redirect looks at.
struct RedirectRequest {
  std::string location;  // with the query
  std::string path;      // without it
};

// Keeps the page stack of a route table. go() replaces the stack with the location's pages, push()
// stacks the leaf page, pop() removes the top one. A redirect runs before every navigation and
// whenever the refresh listenable notifies; a redirect that has not settled after five steps, and
// a location no route matches, show the error page, from which goHome() leads back. Notifies its
// listeners after each change of the stack. UI thread only.
class Router : public state::ChangeNotifier {
 public:
  using Redirect = std::function<std::optional<std::string>(const RedirectRequest&)>;
  static constexpr int kRedirectLimit = 5;
  static constexpr const char* kErrorPage = "error";

  Router(std::vector<RouteDefinition> routes, std::string initialLocation, Redirect redirect = {},
         state::ChangeNotifier* refreshListenable = nullptr, std::string homeLocation = "/");
  ~Router() override;
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  void go(const std::string& location, std::any extra = {});
  void push(const std::string& location, std::any extra = {});
  bool canPop() const { return m_stack.size() > 1; }
  void pop();
  // A pop the user asked for (a system Back): refused while the top page has a pop guard, which
  // is then told instead; otherwise pop(). Answers whether the page went.
  bool requestPop();
  // A page that never pops on request (the live player) installs its guard; the guard is
  // removed by the token's reset or when the page leaves the stack.
  using PopGuard = std::function<void()>;
  using PopGuardToken = std::shared_ptr<void>;
  [[nodiscard]] PopGuardToken setPopGuard(PopGuard guard);
  void goHome() { go(m_home); }

  // Bottom first; pages inside the shell carry Navigator::shell.
  const std::vector<RoutePage>& pages() const { return m_stack; }
  const RoutePage& top() const { return m_stack.back(); }
  std::string location() const { return m_stack.empty() ? std::string() : m_stack.back().location; }
  // Pages of the shell's navigator and the root pages over them, as the page layer draws them.
  std::vector<RoutePage> shellPages() const;
  std::vector<RoutePage> rootPagesOverShell() const;

 private:
  enum class Mode { go, push };
  void navigate(std::string location, std::any extra, Mode mode);
  // Runs the redirect until it settles; none when it loops.
  std::optional<std::string> settle(std::string location) const;
  void refresh();

  RouteMatcher m_matcher;
  Redirect m_redirect;
  state::ChangeNotifier* m_refresh;
  state::ChangeNotifier::ListenerId m_refreshId = 0;
  std::string m_home;
  std::vector<RoutePage> m_stack;
  struct Guard {
    std::size_t depth = 0;
    PopGuard guard;
  };
  std::shared_ptr<Guard> m_popGuard;
};

}  // namespace tarvio::support::router
