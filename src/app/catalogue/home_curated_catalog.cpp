/*
 * Decides, title by title, which curated rows a movie or series belongs in. movieMatches and
 * seriesMatches turn their record into a TitleFacts plus two callbacks, and the shared
 * curatedMatch template picks the rule by id and calls back for the rating or the year. The two
 * kinds differ in their rating threshold and in what counts as released this year. The bounds of
 * the year sit in a function-level static without a lock, so calls belong on one thread.
 */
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

// Array order is the row order given by ids(). An id added here also needs a branch in
// curatedMatch, or its row matches nothing.
constexpr CuratedSpec kCurated[] = {
    {"popular_week", "🔥 Populare săptămâna aceasta"}, {"imdb_top", "⭐ Cele mai bine cotate (IMDb)"},
    {"released_this_year", "🎬 Lansate în acest an"},  {"awarded", "🏆 Premiate"},
    {"true_stories", "🎭 Bazate pe fapte reale"},      {"european", "🌍 Filme europene"},
};

// "7,8" gives 7.8, while blank text, "0", a negative number or anything that does not parse gives
// nothing, so the caller can turn to its fallback.
std::optional<double> positiveNumber(std::string_view text) {
  QString s = support::text::toQString(text);
  s.replace(u',', u'.');
  bool ok = false;
  const double value = s.trimmed().toDouble(&ok);
  if (ok && value > 0) return value;
  return std::nullopt;
}

// The local calendar year of "now" and where it starts and ends (epoch seconds). A home load
// asks for it thousands of times within a few milliseconds, and a local-time conversion is
// slow, so the last one is kept while "now" stays the same.
struct YearSpan {
  int year = 0;
  std::int64_t startSec = 0;
  std::int64_t endSec = 0;
};

const YearSpan& currentYear(const support::Clock& clock) {
  static std::int64_t cachedAt = -1;
  static YearSpan span;
  const std::int64_t now = clock.nowMs();
  if (now != cachedAt) {
    const int year = QDateTime::fromMSecsSinceEpoch(now).date().year();
    // endSec is the first second of the next year and lies outside the span; in UTC, 2024 runs
    // from 1704067200 up to but not including 1735689600. Taking both ends from the calendar
    // covers leap years and clock changes.
    span = YearSpan{.year = year,
                    .startSec = QDate(year, 1, 1).startOfDay().toSecsSinceEpoch(),
                    .endSec = QDate(year + 1, 1, 1).startOfDay().toSecsSinceEpoch()};
    cachedAt = now;
  }
  return span;
}

// A blank genre passes, so a title without genre text can still be in the awarded row.
bool notRealityOrTalk(std::string_view genre) {
  const std::string trimmed = support::text::trimmed(genre);
  return trimmed.empty() || !GenreCatalog::isRealityOrTalkGenre(trimmed);
}

bool isTrueStory(std::string_view genre) {
  return !support::text::trimmed(genre).empty() && HomeCuratedCatalog::_isTrueStoryGenre(genre);
}

// What the curated rules read of a movie or a series.
// Rating and release year are worked out only for the rows that ask for them.
struct TitleFacts {
  std::int64_t time = 0;  // added (movie) or last modified (series), epoch seconds
  double topRating = 0;   // the least rating of the best-rated row
};

template <class Rating, class ReleasedIn>
bool curatedMatch(std::string_view id, const TitleFacts& title, std::string_view genre,
                  const std::optional<data::GenreEnrichmentSignals>& enrichment,
                  const support::Clock& clock, Rating rating, ReleasedIn releasedIn) {
  // With the clock at 1,000,000,000 s the cut-off is 999,395,200, seven days earlier. A time
  // exactly on it matches, as does one in the future.
  if (id == "popular_week") {
    return title.time >= clock.nowMs() / 1000 - HomeCuratedCatalog::kPopularWindowSecs;
  }
  if (id == "imdb_top") return rating() >= title.topRating;
  if (id == "released_this_year") return releasedIn(currentYear(clock));
  if (id == "awarded") return notRealityOrTalk(genre) && rating() >= 7.5;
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

// A text of "6.5" wins over a five-based 4.5, which would give 9; the doubled value counts when
// the text holds no positive number.
double HomeCuratedCatalog::_parseRating(std::string_view rating, double fiveBased) {
  if (const auto value = positiveNumber(rating)) return *value;
  return fiveBased > 0 ? fiveBased * 2 : 0;
}

double HomeCuratedCatalog::_parseRating(std::string_view rating, std::string_view fiveBased) {
  if (const auto value = positiveNumber(rating)) return *value;
  if (const auto five = positiveNumber(fiveBased)) return *five * 2;
  return 0;
}

// One matching id is enough, so text that resolves to both drama and history counts.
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
  const TitleFacts facts{.time = movie.added, .topRating = 7.0};
  const auto rating = [&] { return _parseRating(movie.rating, movie.rating5based); };
  return curatedMatch(curatedId, facts, genre, enrichment, clock, rating, [&](const YearSpan& y) {
    // The same test as _addedYear(added) == year, without a local-time conversion per title.
    const bool addedThisYear =
        movie.added >= 1 && movie.added >= y.startSec && movie.added < y.endSec;
    return addedThisYear || _yearInName(movie.name) == y.year;
  });
}

bool HomeCuratedCatalog::seriesMatches(
    std::string_view curatedId, const data::SeriesListItem& series, std::string_view genre,
    const std::optional<data::GenreEnrichmentSignals>& enrichment, const support::Clock& clock) {
  // A series needs 7.5 for the best-rated row where a movie needs 7.0, so a 7.2 gets in as a movie
  // and not as a series.
  const TitleFacts facts{.time = series.lastModified, .topRating = 7.5};
  const auto rating = [&] { return _parseRating(series.rating, series.rating5based); };
  // lastModified plays no part: a series touched this year but named "Show (2019)" matches through
  // its release date text or not at all.
  return curatedMatch(curatedId, facts, genre, enrichment, clock, rating, [&](const YearSpan& y) {
    return _yearInName(series.name) == y.year || _yearInName(series.releaseDate) == y.year;
  });
}

}  // namespace tarvio::catalogue
