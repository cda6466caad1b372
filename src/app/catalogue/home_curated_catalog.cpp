#include "catalogue/home_curated_catalog.h"

#include <algorithm>

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include "catalogue/genre_catalog.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

namespace {

struct CuratedSpec {
  const char* id;
  const char* label;
};

constexpr CuratedSpec kCurated[] = {
    {"popular_week", "🔥 Populare săptămâna aceasta"}, {"imdb_top", "⭐ Cele mai bine cotate (IMDb)"},
    {"released_this_year", "🎬 Lansate în acest an"},  {"awarded", "🏆 Premiate"},
    {"true_stories", "🎭 Bazate pe fapte reale"},      {"european", "🌍 Filme europene"},
};

std::optional<double> positiveNumber(std::string_view text) {
  QString s = support::text::toQString(text);
  s.replace(u',', u'.');
  bool ok = false;
  const double value = s.trimmed().toDouble(&ok);
  if (ok && value > 0) return value;
  return std::nullopt;
}

int currentYear(const support::Clock& clock) {
  return QDateTime::fromMSecsSinceEpoch(clock.nowMs()).date().year();
}

bool notRealityOrTalk(std::string_view genre) {
  const std::string trimmed = support::text::trimmed(genre);
  return trimmed.empty() || !GenreCatalog::isRealityOrTalkGenre(trimmed);
}

bool isTrueStory(std::string_view genre) {
  return !support::text::trimmed(genre).empty() && HomeCuratedCatalog::_isTrueStoryGenre(genre);
}

// What the curated rules read of a movie or a series.
struct TitleFacts {
  std::int64_t time = 0;  // added (movie) or last modified (series), epoch seconds
  double rating = 0;
  double topRating = 0;  // the least rating of the best-rated row
};

template <class ReleasedIn>
bool curatedMatch(std::string_view id, const TitleFacts& title, std::string_view genre,
                  const std::optional<data::GenreEnrichmentSignals>& enrichment,
                  const support::Clock& clock, ReleasedIn releasedIn) {
  if (id == "popular_week") {
    return title.time >= clock.nowMs() / 1000 - HomeCuratedCatalog::kPopularWindowSecs;
  }
  if (id == "imdb_top") return title.rating >= title.topRating;
  if (id == "released_this_year") return releasedIn(currentYear(clock));
  if (id == "awarded") return notRealityOrTalk(genre) && title.rating >= 7.5;
  if (id == "true_stories") return isTrueStory(genre);
  if (id == "european") return enrichment && enrichment->isEuropean();
  return false;
}

}  // namespace

const std::vector<std::string>& HomeCuratedCatalog::ids() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    for (const auto& spec : kCurated) out.emplace_back(spec.id);
    return out;
  }();
  return list;
}

std::string HomeCuratedCatalog::label(std::string_view id) {
  for (const auto& spec : kCurated) {
    if (id == spec.id) return spec.label;
  }
  return std::string(id);
}

double HomeCuratedCatalog::_parseRating(std::string_view rating, double fiveBased) {
  if (const auto value = positiveNumber(rating)) return *value;
  return fiveBased > 0 ? fiveBased * 2 : 0;
}

double HomeCuratedCatalog::_parseRating(std::string_view rating, std::string_view fiveBased) {
  if (const auto value = positiveNumber(rating)) return *value;
  if (const auto five = positiveNumber(fiveBased)) return *five * 2;
  return 0;
}

bool HomeCuratedCatalog::_isTrueStoryGenre(std::string_view genre) {
  const auto ids = GenreCatalog::idsFromRaw(genre);
  return std::any_of(ids.begin(), ids.end(), [](const std::string& id) {
    return id == "biography" || id == "history" || id == "documentary";
  });
}

int HomeCuratedCatalog::_yearInName(std::string_view text) {
  static const QRegularExpression year(QStringLiteral("(20\\d{2})"));
  const auto match = year.match(support::text::toQString(text));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

int HomeCuratedCatalog::_addedYear(std::int64_t seconds) {
  if (seconds < 1) return 0;
  return QDateTime::fromSecsSinceEpoch(seconds).date().year();
}

bool HomeCuratedCatalog::movieMatches(std::string_view curatedId, const data::VodStream& movie,
                                      std::string_view genre,
                                      const std::optional<data::GenreEnrichmentSignals>& enrichment,
                                      const support::Clock& clock) {
  const TitleFacts facts{.time = movie.added,
                         .rating = _parseRating(movie.rating, movie.rating5based),
                         .topRating = 7.0};
  return curatedMatch(curatedId, facts, genre, enrichment, clock, [&](int year) {
    return _yearInName(movie.name) == year || _addedYear(movie.added) == year;
  });
}

bool HomeCuratedCatalog::seriesMatches(
    std::string_view curatedId, const data::SeriesListItem& series, std::string_view genre,
    const std::optional<data::GenreEnrichmentSignals>& enrichment, const support::Clock& clock) {
  const TitleFacts facts{.time = series.lastModified,
                         .rating = _parseRating(series.rating, series.rating5based),
                         .topRating = 7.5};
  return curatedMatch(curatedId, facts, genre, enrichment, clock, [&](int year) {
    return _yearInName(series.name) == year || _yearInName(series.releaseDate) == year;
  });
}

}  // namespace tarvio::catalogue
