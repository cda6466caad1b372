/*
 * Declares the tree of locations and turns a matched page back into typed arguments. The readers
 * share two helpers, one for text parameters and one for the object passed along with a
 * navigation, and neither throws on missing input. A page opened by its address alone therefore
 * still gets an id but no record, and must be able to work from the id.
 */
#include "frame/routes/app_routes.h"

#include <any>
#include <charconv>

namespace tarvio::frame {

using support::router::RouteDefinition;
using support::router::RoutePage;

std::vector<RouteDefinition> AppRoutes::table() {
  return {
      {.path = "/", .name = "splash"},
      {.path = "/login", .name = "login"},
      {.path = "/player", .name = "player"},
      {.path = "/vod-player", .name = "vod-player"},
      {.name = "shell",
       .children =
           {
               {.path = "/home", .name = "home"},
               {.path = "/search", .name = "search"},
               {.path = "/live", .name = "live"},
               {.path = "/replay", .name = "replay"},
               {.path = "/radio", .name = "radio"},
               {.path = "/sport", .name = "sport"},
               {.path = "/movies",
                .name = "movies",
                .children = {{.path = ":id", .name = "movie-detail"}}},
               {.path = "/series",
                .name = "series",
                .children = {{.path = ":id", .name = "series-detail"}}},
               {.path = "/profile", .name = "profile"},
               {.path = "/route", .name = "route"},
               {.path = "/settings",
                .name = "settings",
                .children = {{.path = "legal",
                              .name = "legal",
                              .children = {{.path = ":docId", .name = "legal-document"}}}}},
               {.path = "/diagnostics", .name = "diagnostics"},
               {.path = "/backup", .name = "backup"},
               {.path = "/offline-downloads", .name = "offline-downloads"},
           },
       .shell = true},
  };
}

// The whole text must be consumed: "12a" stops at the "a" and gives none, as does "3000000000",
// which is outside the range of int. "-7" gives -7.
std::optional<int> AppRoutes::parseInt(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over here;
  // "+5" gives 5, and a lone "+" leaves an empty range and gives none.
  if (*begin == '+') ++begin;
  int value = 0;
  const auto [at, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || at != end || begin == end) return std::nullopt;
  return value;
}

namespace {

// A missing key reads as empty text, which parseInt turns into none and the detail readers then
// into id 0.
std::string parameter(const std::map<std::string, std::string>& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

// The pointer form of any_cast yields null for an empty or differently typed extra, where the
// reference form would throw. The type must match exactly, so a shared_ptr to a record would not
// be found. The value is copied out, so the result does not depend on the page's lifetime.
template <typename T>
std::optional<T> extraAs(const RoutePage& page) {
  if (const T* value = std::any_cast<T>(&page.extra)) return *value;
  return std::nullopt;
}

}  // namespace

AppRoutes::MovieDetail AppRoutes::movieDetail(const RoutePage& page) {
  return {parseInt(parameter(page.pathParameters, "id")).value_or(0),
          extraAs<data::VodStream>(page)};
}

// Only the id falls back to 0; a season that is absent or not a number stays none, so a caller can
// tell "no season asked for" from season 0.
AppRoutes::SeriesDetail AppRoutes::seriesDetail(const RoutePage& page) {
  auto season = page.queryParameters.count("season")
                    ? parseInt(parameter(page.queryParameters, "season"))
                    : std::nullopt;
  return {parseInt(parameter(page.pathParameters, "id")).value_or(0),
          extraAs<data::SeriesListItem>(page), season,
          parameter(page.queryParameters, "section") == "episodes"};
}

// Absent and empty differ here: no "section" key gives none, while a key with an empty value gives
// an empty string.
std::optional<std::string> AppRoutes::settingsSection(const RoutePage& page) {
  if (!page.queryParameters.count("section")) return std::nullopt;
  return parameter(page.queryParameters, "section");
}

std::string AppRoutes::legalDocument(const RoutePage& page) {
  return parameter(page.pathParameters, "docId");
}

}  // namespace tarvio::frame
