#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/genre_enrichment_signals.h"
#include "data/records/series_list_item.h"
#include "data/records/vod_stream.h"
#include "support/time/clock.h"

namespace tarvio::catalogue {

// The six curated rows of the home screen (popular this week, best rated, released this year,
// awarded, true stories, European) and which movies and series belong to each. "Now" and the
// current year are the clock's, in the device's local calendar.
class HomeCuratedCatalog {
 public:
  static constexpr std::int64_t kPopularWindowSecs = 604'800;

  // The curated ids in row order.
  static const std::vector<std::string>& ids();
  // The label of a curated id; an unknown id comes back unchanged.
  static std::string label(std::string_view id);

  // `genre` is the title's resolved genre text; an unknown id matches nothing.
  static bool movieMatches(std::string_view curatedId, const data::VodStream& movie,
                           std::string_view genre,
                           const std::optional<data::GenreEnrichmentSignals>& enrichment,
                           const support::Clock& clock = support::Clock::system());
  static bool seriesMatches(std::string_view curatedId, const data::SeriesListItem& series,
                            std::string_view genre,
                            const std::optional<data::GenreEnrichmentSignals>& enrichment,
                            const support::Clock& clock = support::Clock::system());

  // The rating text ("," read as "."), else the five-based rating doubled; 0 when neither is
  // above 0.
  static double _parseRating(std::string_view rating, double fiveBased);
  static double _parseRating(std::string_view rating, std::string_view fiveBased);
  static bool _isTrueStoryGenre(std::string_view genre);
  // The first "20xx" anywhere in the text; 0 without one.
  static int _yearInName(std::string_view text);
  // The local calendar year of an epoch-second time; 0 below 1.
  static int _addedYear(std::int64_t seconds);
};

}  // namespace tarvio::catalogue
