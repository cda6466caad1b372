#include "support/router/route_matcher.h"

#include <QUrl>
#include <QUrlQuery>

namespace tarvio::support::router {

namespace {

std::vector<std::string> segmentsOf(const std::string& path) {
  std::vector<std::string> out;
  std::string current;
  for (char ch : path) {
    if (ch == '/') {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current += ch;
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

std::string decoded(const std::string& text) {
  return QUrl::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

struct Walk {
  const std::vector<std::string>& segments;
  std::vector<RoutePage>& pages;
  const RoutePage& base;

  // Matches routes from segment `at`; appends one page per matched route on success.
  bool routes(const std::vector<RouteDefinition>& list, std::size_t at, Navigator navigator,
              std::map<std::string, std::string> parameters) {
    for (const auto& route : list) {
      if (route.shell) {
        if (routes(route.children, at, Navigator::shell, parameters)) return true;
        continue;
      }
      const auto own = segmentsOf(route.path);
      if (at + own.size() > segments.size()) continue;
      auto found = parameters;
      bool ok = true;
      for (std::size_t i = 0; i < own.size() && ok; ++i) {
        if (own[i].size() > 1 && own[i][0] == ':') {
          found[own[i].substr(1)] = decoded(segments[at + i]);
        } else {
          ok = own[i] == segments[at + i];
        }
      }
      if (!ok) continue;
      const std::size_t next = at + own.size();
      RoutePage page = base;
      page.name = route.name;
      page.pathParameters = found;
      page.navigator = route.onRoot ? Navigator::root : navigator;
      pages.push_back(page);
      if (next == segments.size()) return true;
      if (routes(route.children, next, navigator, found)) return true;
      pages.pop_back();
    }
    return false;
  }
};

}  // namespace

std::string RouteMatcher::pathOf(const std::string& location) {
  std::string path = location.substr(0, location.find_first_of("?#"));
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Built, not assigned: GCC 12 warns falsely (-Wrestrict) on assigning a literal here.
  if (path.empty()) return std::string(1, '/');
  return path;
}

std::optional<std::vector<RoutePage>> RouteMatcher::match(const std::string& location) const {
  RoutePage base;
  base.location = location;
  base.path = pathOf(location);
  const auto q = location.find('?');
  if (q != std::string::npos) {
    const std::string query = location.substr(q + 1, location.find('#', q) - q - 1);
    const QUrlQuery parsed(QString::fromStdString(query));
    for (const auto& [key, value] : parsed.queryItems(QUrl::FullyDecoded))
      base.queryParameters.emplace(key.toStdString(), value.toStdString());
  }
  const auto segments = segmentsOf(base.path);
  std::vector<RoutePage> pages;
  Walk walk{segments, pages, base};
  if (!walk.routes(m_routes, 0, Navigator::root, {})) return std::nullopt;
  return pages;
}

}  // namespace tarvio::support::router
