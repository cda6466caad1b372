/*
 * Loads the cached series and movies, finds their genre texts and enrichment signals, sorts them
 * into buckets and cuts the buckets down to display rows. loadFromCache drives the whole path, and
 * _rowFromBucket orders, deduplicates and limits a bucket. Buckets hold pointers to Title objects,
 * which in turn point into the loaded vectors, so those containers must stay put until the rows
 * have copied their items. Curated rows are built before genre rows, and the recommendations are
 * mixed from the finished rows.
 */
#include "catalogue/home_genre_browse_repository.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>
#include <QString>

#include "catalogue/genre_catalog.h"
#include "catalogue/genre_locale_filter.h"
#include "catalogue/genre_title_dedup_key.h"
#include "catalogue/home_curated_catalog.h"
#include "catalogue/home_genre_row_filter.h"
#include "data/parental/home_activity_adult_filter.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using data::GenreEnrichmentSignals;
using data::HomeGenreBrowseItem;
using data::HomeGenreBrowseRow;
using data::MetadataContentType;

// One scanned movie or series with what the rows ask of it more than once, worked out once.
struct HomeGenreBrowseRepository::Title {
  // One of the two pointers is set and the accessors rely on it: without a movie, they read series
  // unchecked.
  const data::VodStream* movie = nullptr;
  const data::SeriesListItem* series = nullptr;
  std::optional<int> score{};
  std::optional<bool> foreign{};
  std::optional<std::string> dedupKey{};

  const std::string& name() const { return movie ? movie->name : series->name; }
  std::optional<std::string_view> category() const {
    const auto& c = movie ? movie->categoryName : series->categoryName;
    return c ? std::optional<std::string_view>(*c) : std::nullopt;
  }
  // A movie and a series can carry the same number; the prefix keeps movie 7 ("m:7") and series 7
  // ("s:7") apart in one set.
  std::string key() const {
    return movie ? "m:" + std::to_string(movie->streamId) : "s:" + std::to_string(series->seriesId);
  }
  int localeScore() {
    if (!score) score = GenreLocaleFilter::localeSortScore(name(), category());
    return *score;
  }
  bool isForeign() {
    if (!foreign) foreign = localeScore() == 2;
    return *foreign;
  }
  const std::string& dedup() {
    if (!dedupKey) dedupKey = genreTitleDedupKey(name());
    return *dedupKey;
  }
  // Copies the whole record, so the row stays valid after the scanned vectors are gone.
  HomeGenreBrowseItem item() const {
    HomeGenreBrowseItem i;
    if (movie) i.movie = *movie;
    if (series) i.series = *series;
    return i;
  }
};

namespace {

std::string itemKey(const HomeGenreBrowseItem& item) {
  if (item.movie) return "m:" + std::to_string(item.movie->streamId);
  if (item.series) return "s:" + std::to_string(item.series->seriesId);
  return {};
}

// 900 values at size 400 give slices of 400, 400 and 100; an empty input gives none. size must be
// above 0, or the loop never advances.
template <class T>
std::vector<std::vector<T>> chunks(const std::vector<T>& all, std::size_t size) {
  std::vector<std::vector<T>> out;
  for (std::size_t at = 0; at < all.size(); at += size) {
    out.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
                     all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + size)));
  }
  return out;
}

// Keeps the values that are not blank for the ids that have none yet; the ids still missing.
std::vector<std::int64_t> takeGenres(std::map<std::int64_t, std::string>& into,
                                     const std::map<std::int64_t, std::string>& found,
                                     const std::vector<std::int64_t>& wanted) {
  std::vector<std::int64_t> missing;
  for (const auto id : wanted) {
    if (into.contains(id)) continue;
    const auto it = found.find(id);
    // Blank text counts as missing, so the next source is asked for that id.
    if (it != found.end() && !support::text::trimmed(it->second).empty()) {
      into.emplace(id, it->second);
    } else {
      missing.push_back(id);
    }
  }
  return missing;
}

bool nameMatches(const QRegularExpression& e, std::string_view name) {
  return e.match(support::text::toQString(name).toLower()).hasMatch();
}

std::optional<GenreEnrichmentSignals> signalsOf(
    const std::map<std::int64_t, GenreEnrichmentSignals>& all, std::int64_t id) {
  const auto it = all.find(id);
  if (it == all.end()) return std::nullopt;
  return it->second;
}

}  // namespace

HomeGenreBrowseRepository::HomeGenreBrowseRepository(std::int64_t accountId, int scanLimit)
    : HomeGenreBrowseRepository(accountId, scanLimit, data::DatabaseHelper::instance()) {}

// The clock is kept by reference and must outlive the repository.
HomeGenreBrowseRepository::HomeGenreBrowseRepository(std::int64_t accountId, int scanLimit,
                                                     data::DatabaseHelper& database,
                                                     const support::Clock& clock)
    : m_accountId(accountId),
      m_scanLimit(scanLimit),
      m_vod(database, clock),
      m_series(database, clock),
      m_metadata(database, clock),
      m_enrichment(database),
      m_clock(clock) {}

QCoro::Task<std::map<std::int64_t, std::string>> HomeGenreBrowseRepository::_resolveMovieGenres(
    std::vector<std::int64_t> ids) {
  co_return co_await resolveGenres(std::move(ids), MetadataContentType::vod);
}

QCoro::Task<std::map<std::int64_t, std::string>> HomeGenreBrowseRepository::_resolveSeriesGenres(
    std::vector<std::int64_t> ids) {
  co_return co_await resolveGenres(std::move(ids), MetadataContentType::series);
}

// Within a slice, a later source is asked just for the ids that the earlier ones left without a
// genre, and takeGenres does not overwrite, so the earlier source wins. With 400 ids and 390
// trusted genres, the second lookup gets 10. Ids without a usable genre in these sources are
// absent from the result.
QCoro::Task<std::map<std::int64_t, std::string>> HomeGenreBrowseRepository::resolveGenres(
    std::vector<std::int64_t> ids, MetadataContentType type) {
  std::map<std::int64_t, std::string> genres;
  const bool movies = type == MetadataContentType::vod;
  const auto slices = chunks(ids, kChunk);
  for (const auto& chunk : slices) {
    std::map<std::int64_t, std::string> trusted;
    if (movies) {
      trusted = co_await m_metadata.getTrustedVodGenresBatch(m_accountId, chunk);
    } else {
      trusted = co_await m_metadata.getTrustedSeriesGenresBatch(m_accountId, chunk);
    }
    auto missing = takeGenres(genres, trusted, chunk);
    if (missing.empty()) continue;
    std::map<std::int64_t, std::string> any;
    if (movies) {
      any = co_await m_metadata.getVodGenresBatch(m_accountId, missing);
    } else {
      any = co_await m_metadata.getSeriesGenresBatch(m_accountId, missing);
    }
    missing = takeGenres(genres, any, missing);
    // Series have no third source here; for their leftovers loadFromCache tries the genre on the
    // series record itself.
    if (missing.empty() || !movies) continue;
    const auto info = co_await m_vod.getMovieGenresFromInfoCache(m_accountId, missing);
    takeGenres(genres, info, missing);
  }
  co_return genres;
}

QCoro::Task<std::map<std::int64_t, GenreEnrichmentSignals>>
HomeGenreBrowseRepository::loadEnrichment(std::vector<std::int64_t> ids, const char* contentType) {
  std::map<std::int64_t, GenreEnrichmentSignals> all;
  const auto slices = chunks(ids, kChunk);
  for (const auto& chunk : slices) {
    auto part = co_await m_enrichment.getBatch(m_accountId, chunk, contentType);
    all.merge(part);
  }
  co_return all;
}

// Signals are checked first, then a concert name, then the catalogue genre, then an apocalyptic
// name. The order matters because the first hit is returned, and a title lands in at most one
// genre bucket.
std::optional<std::string> HomeGenreBrowseRepository::_resolvePrimaryGenreId(
    std::string_view genre, std::string_view name,
    const std::optional<GenreEnrichmentSignals>& enrichment) {
  // The word boundaries let "On Tour" match but not "Tourist".
  static const QRegularExpression concertName(
      QStringLiteral(R"(\b(concert|concerte|live at|unplugged|tour)\b)"));
  static const QRegularExpression apocalypticName(
      QStringLiteral(R"(\b(apocalypse|apocalyptic|post.?apocalyptic|end of the world|)"
                     R"(ziua judecatii)\b)"));
  const auto primary = GenreCatalog::_primaryFromGenreRaw(genre);
  // A title without a primary genre passes any list, so a signal or a name can settle it alone; a
  // known genre must be in the list. A Korean drama signal with primary "sf" therefore does not
  // give "kdrama".
  const auto primaryIn = [&](std::initializer_list<const char*> ids) {
    if (!primary) return true;
    return std::any_of(ids.begin(), ids.end(), [&](const char* id) { return *primary == id; });
  };
  if (enrichment) {
    if (enrichment->isApocalyptic()) return "apocalyptic";
    if (enrichment->isKoreanDrama() && primaryIn({"drama", "romance"})) return "kdrama";
    if (enrichment->isMiniseries && primaryIn({"drama", "miniseries"})) return "miniseries";
    if (enrichment->isConcert() && primaryIn({"music", "musical"})) return "concert";
  }
  if (primaryIn({"music"}) && nameMatches(concertName, name)) return "concert";
  // Only these three genres, or none, can still become apocalyptic by name: "Apocalypse" with
  // drama stays drama, with action it moves.
  if (primary && *primary != "sf" && *primary != "action" && *primary != "thriller") {
    return primary;
  }
  if (nameMatches(apocalypticName, name)) return "apocalyptic";
  return primary;
}

void HomeGenreBrowseRepository::_assignGenreId(
    Entry entry, std::map<std::string, Bucket>& buckets, std::string_view genre,
    const std::optional<GenreEnrichmentSignals>& enrichment) {
  // Signals alone can place a title. With neither genre text nor signals it gets no bucket, even
  // if its name would match a pattern.
  if (support::text::trimmed(genre).empty() && !enrichment) return;
  if (entry.title->isForeign()) return;
  const std::string& name = entry.title->name();
  auto id = _resolvePrimaryGenreId(genre, name, enrichment);
  if (!id) return;
  // A rejected family title is left out of the genre rows, not moved to another one.
  if (*id == "family" && !HomeGenreRowFilter::eligibleForFamilyRow(name, genre)) return;
  buckets[*id].push_back(entry);
}

std::optional<HomeGenreBrowseRow> HomeGenreBrowseRepository::_rowFromBucket(
    const std::string& rowId, Bucket bucket, std::optional<std::string> label,
    std::set<std::string>* shared, std::size_t minimum) {
  // Sorting comes before the duplicate checks because the first copy met is the one kept: lowest
  // locale score, then highest sort key. Ties keep scan order, which puts series ahead of movies.
  std::stable_sort(bucket.begin(), bucket.end(), [](const Entry& a, const Entry& b) {
    const int scoreA = a.title->localeScore();
    const int scoreB = b.title->localeScore();
    if (scoreA != scoreB) return scoreA < scoreB;
    return a.sortKey > b.sortKey;
  });
  HomeGenreBrowseRow row;
  std::set<std::string> inRow;
  std::set<std::string> dedupKeys;
  for (const auto& entry : bucket) {
    if (row.items.size() >= kRowItems) break;
    Title& title = *entry.title;
    // Genre buckets were already filtered in _assignGenreId; curated buckets were not, so their
    // foreign titles are stopped here.
    if (title.isForeign()) continue;
    const std::string key = title.key();
    // shared carries keys across the curated rows, giving an earlier row first pick; genre rows
    // pass null and may repeat a title shown elsewhere.
    if (inRow.contains(key) || (shared && shared->contains(key))) continue;
    const std::string& dedup = title.dedup();
    // The dedup key is empty when a name has no ASCII letters or digits left. Such names are not
    // compared, or unrelated titles would collapse into one.
    if (!dedup.empty() && dedupKeys.contains(dedup)) continue;
    row.items.push_back(title.item());
    inRow.insert(key);
    if (shared) shared->insert(key);
    if (!dedup.empty()) dedupKeys.insert(dedup);
  }
  if (row.items.size() < minimum) return std::nullopt;
  if (label) {
    row.label = std::move(*label);
  } else if (rowId.starts_with("curated:")) {
    row.label = HomeCuratedCatalog::label(std::string_view(rowId).substr(8));
  } else {
    row.label = GenreCatalog::label(rowId);
  }
  return row;
}

// Takes the first item of the rows in turn, then the second, and so on. Rows [a, b] and [a, c]
// give a, b, c, because the repeated a is skipped; that is just enough for a result.
std::optional<HomeGenreBrowseRow> HomeGenreBrowseRepository::_buildRecommendations(
    const std::vector<HomeGenreBrowseRow>& rows) {
  if (rows.empty()) return std::nullopt;
  HomeGenreBrowseRow mixed;
  std::set<std::string> taken;
  for (std::size_t i = 0; i < kRowItems && mixed.items.size() < kRowItems; ++i) {
    bool added = false;
    for (const auto& row : rows) {
      if (i >= row.items.size()) continue;
      if (!taken.insert(itemKey(row.items[i])).second) continue;
      mixed.items.push_back(row.items[i]);
      added = true;
      if (mixed.items.size() >= kRowItems) break;
    }
    if (!added) break;
  }
  if (mixed.items.size() < 3) return std::nullopt;
  return mixed;
}

QCoro::Task<data::HomeGenreBrowseData> HomeGenreBrowseRepository::loadFromCache() {
  std::vector<data::SeriesListItem> series =
      co_await m_series.getAllSeries(m_accountId, m_scanLimit, data::SeriesOrder::byLastModified);
  std::vector<data::VodStream> movies =
      co_await m_vod.getAllStreams(m_accountId, m_scanLimit, 0, data::VodOrder::byAdded);
  // Filtering comes before ids are gathered and pointers taken: dropped titles cost no lookups,
  // and erasing later would move the records that Title points to.
  std::erase_if(series,
                [](const auto& s) { return data::HomeActivityAdultFilter::isAdultSeries(s); });
  std::erase_if(movies, [](const auto& m) { return data::HomeActivityAdultFilter::isAdultVod(m); });

  std::vector<std::int64_t> movieIds;
  for (const auto& m : movies) movieIds.push_back(m.streamId);
  std::vector<std::int64_t> seriesIds;
  for (const auto& s : series) seriesIds.push_back(s.seriesId);
  const auto movieGenres = co_await _resolveMovieGenres(movieIds);
  const auto seriesGenres = co_await _resolveSeriesGenres(seriesIds);
  const auto movieSignals = co_await loadEnrichment(movieIds, "vod");
  const auto seriesSignals = co_await loadEnrichment(seriesIds, "series");

  const auto& curatedIds = HomeCuratedCatalog::ids();
  std::vector<Bucket> curated(curatedIds.size());
  std::map<std::string, Bucket> genreBuckets;
  std::vector<Title> titles;
  // Required for correctness: buckets keep Title pointers, and a reallocation during the scan
  // would leave them dangling. The size covers one Title per record.
  titles.reserve(series.size() + movies.size());

  for (const auto& s : series) {
    Title& title = titles.emplace_back(Title{.series = &s});
    const auto found = seriesGenres.find(s.seriesId);
    std::string genre =
        support::text::trimmed(found != seriesGenres.end() ? found->second : std::string());
    if (genre.empty()) genre = support::text::trimmed(s.genre);
    const auto enrichment = signalsOf(seriesSignals, s.seriesId);
    const double rating = HomeCuratedCatalog::_parseRating(s.rating, s.rating5based);
    for (std::size_t c = 0; c < curatedIds.size(); ++c) {
      if (!HomeCuratedCatalog::seriesMatches(curatedIds[c], s, genre, enrichment, m_clock))
        continue;
      // The best-rated row sorts by rating in thousandths, so 7.85 becomes 7850; the other rows
      // sort by time. Rounding guards against a product that falls just under a whole number.
      const std::int64_t key = curatedIds[c] == "imdb_top"
                                   ? static_cast<std::int64_t>(std::llround(rating * 1000))
                                   : s.lastModified;
      curated[c].push_back({key, &title});
    }
    _assignGenreId({s.lastModified, &title}, genreBuckets, genre, enrichment);
  }
  for (const auto& m : movies) {
    Title& title = titles.emplace_back(Title{.movie = &m});
    const auto found = movieGenres.find(m.streamId);
    const std::string genre = found != movieGenres.end() ? found->second : std::string();
    const auto enrichment = signalsOf(movieSignals, m.streamId);
    const double rating = HomeCuratedCatalog::_parseRating(m.rating, m.rating5based);
    for (std::size_t c = 0; c < curatedIds.size(); ++c) {
      if (!HomeCuratedCatalog::movieMatches(curatedIds[c], m, genre, enrichment, m_clock)) continue;
      const std::int64_t key = curatedIds[c] == "imdb_top"
                                   ? static_cast<std::int64_t>(std::llround(rating * 1000))
                                   : m.added;
      curated[c].push_back({key, &title});
    }
    _assignGenreId({m.added, &title}, genreBuckets, genre, enrichment);
  }

  std::vector<HomeGenreBrowseRow> rows;
  std::set<std::string> sharedCurated;
  // The cap of 40 counts curated and genre rows together. A curated row needs 3 titles, a genre
  // row needs 1.
  for (std::size_t c = 0; c < curatedIds.size() && rows.size() < kRowCap; ++c) {
    auto row = _rowFromBucket("curated:" + curatedIds[c], std::move(curated[c]),
                              HomeCuratedCatalog::label(curatedIds[c]), &sharedCurated, 3);
    if (row) rows.push_back(std::move(*row));
  }
  // Row order follows this list, and a bucket whose id is not in it is never shown.
  for (const auto& id : GenreCatalog::displayCanonicalIds()) {
    if (rows.size() >= kRowCap) break;
    const auto it = genreBuckets.find(id);
    if (it == genreBuckets.end() || it->second.empty()) continue;
    auto row = _rowFromBucket(id, std::move(it->second), std::nullopt, nullptr, 1);
    if (row) rows.push_back(std::move(*row));
  }
  if (rows.empty()) co_return data::HomeGenreBrowseData{};
  // Copies items out of rows, so it has to run before rows is moved into the result.
  auto recommendations = _buildRecommendations(rows);
  co_return data::HomeGenreBrowseData{.recommendations = std::move(recommendations),
                                      .rows = std::move(rows)};
}

}  // namespace tarvio::catalogue
