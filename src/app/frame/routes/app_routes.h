#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"
#include "support/router/route_definition.h"
#include "support/router/route_page.h"

namespace tarvio::frame {

// The program's route table and what each page reads from its location.
class AppRoutes {
 public:
  // The router's own navigator, the parent of the two players (they cover the shell).
  static constexpr const char* kRootNavigatorKey = "root";
  static constexpr const char* kInitialLocation = "/";

  // Top level: "/", "/login", "/player", "/vod-player", then the shell with the browse pages.
  static std::vector<support::router::RouteDefinition> table();

  struct MovieDetail {
    int id = 0;
    std::optional<data::VodStream> movie;
  };
  struct SeriesDetail {
    int id = 0;
    std::optional<data::SeriesListItem> series;
    std::optional<int> season;
    bool episodes = false;
  };

  // ":id" as a decimal integer, 0 when it is not one; the extra when it is a VodStream.
  static MovieDetail movieDetail(const support::router::RoutePage& page);
  // As above with a SeriesListItem; "season" an integer or none; "section" == "episodes".
  static SeriesDetail seriesDetail(const support::router::RoutePage& page);
  static std::optional<std::string> settingsSection(const support::router::RoutePage& page);
  static std::string legalDocument(const support::router::RoutePage& page);

  // A whole decimal integer (an optional sign, then digits, in int range), else none.
  static std::optional<int> parseInt(const std::string& text);
};

}  // namespace tarvio::frame
