#include "support/router/router.h"

#include <utility>

namespace tarvio::support::router {

Router::Router(std::vector<RouteDefinition> routes, std::string initialLocation, Redirect redirect,
               state::ChangeNotifier* refreshListenable, std::string homeLocation)
    : m_matcher(std::move(routes)),
      m_redirect(std::move(redirect)),
      m_refresh(refreshListenable),
      m_home(std::move(homeLocation)) {
  navigate(std::move(initialLocation), {}, Mode::go);
  if (m_refresh) m_refreshId = m_refresh->addListener([this] { refresh(); });
}

Router::~Router() {
  if (m_refresh) m_refresh->removeListener(m_refreshId);
}

void Router::go(const std::string& location, std::any extra) {
  navigate(location, std::move(extra), Mode::go);
}

void Router::push(const std::string& location, std::any extra) {
  navigate(location, std::move(extra), Mode::push);
}

void Router::pop() {
  if (!canPop()) return;
  m_stack.pop_back();
  notifyListeners();
}

bool Router::requestPop() {
  if (m_popGuard && m_popGuard->depth == m_stack.size()) {
    // A copy: the guard may remove itself.
    const PopGuard guard = m_popGuard->guard;
    if (guard) guard();
    return false;
  }
  if (!canPop()) return false;
  pop();
  return true;
}

Router::PopGuardToken Router::setPopGuard(PopGuard guard) {
  auto installed = std::make_shared<Guard>(Guard{m_stack.size(), std::move(guard)});
  m_popGuard = installed;
  std::weak_ptr<Guard> weak = installed;
  // The token clears the guard only while it is still the one installed.
  return std::shared_ptr<void>(nullptr, [this, weak](void*) {
    if (auto still = weak.lock(); still && m_popGuard == still) m_popGuard.reset();
  });
}

std::optional<std::string> Router::settle(std::string location) const {
  if (!m_redirect) return location;
  for (int step = 0; step <= kRedirectLimit; ++step) {
    auto next = m_redirect({location, RouteMatcher::pathOf(location)});
    if (!next || *next == location) return location;
    location = std::move(*next);
  }
  return std::nullopt;
}

void Router::navigate(std::string location, std::any extra, Mode mode) {
  const auto settled = settle(location);
  RoutePage error;
  error.name = kErrorPage;
  error.location = location;
  error.path = RouteMatcher::pathOf(location);
  std::vector<RoutePage> pages;
  if (!settled) {
    error.error = "Redirect loop at " + error.path;
    pages.push_back(error);
  } else if (auto matched = m_matcher.match(*settled)) {
    pages = std::move(*matched);
    // A redirect elsewhere drops the extra: it belonged to the asked location.
    if (*settled == location) pages.back().extra = std::move(extra);
  } else {
    error.location = *settled;
    error.path = RouteMatcher::pathOf(*settled);
    error.error = "No page at " + error.path;
    pages.push_back(error);
  }
  if (mode == Mode::push && !m_stack.empty() && settled && *settled == location) {
    m_stack.push_back(pages.back());
  } else {
    m_stack = std::move(pages);
  }
  notifyListeners();
}

void Router::refresh() {
  if (m_stack.empty()) return;
  const std::string current = m_stack.back().location;
  const auto settled = settle(current);
  if (settled && *settled == current) return;
  navigate(current, m_stack.back().extra, Mode::go);
}

std::vector<RoutePage> Router::shellPages() const {
  std::vector<RoutePage> out;
  for (const auto& page : m_stack)
    if (page.navigator == Navigator::shell) out.push_back(page);
  return out;
}

std::vector<RoutePage> Router::rootPagesOverShell() const {
  std::vector<RoutePage> out;
  for (const auto& page : m_stack)
    if (page.navigator == Navigator::root) out.push_back(page);
  return out;
}

}  // namespace tarvio::support::router
