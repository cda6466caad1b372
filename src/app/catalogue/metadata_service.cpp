/*
 * Finds a plot and genre by asking several sources in a fixed order and stopping at the first one
 * with a usable text. Both public resolvers pack their arguments into one Request for resolve(),
 * which settles the language, tries the stored row and then the sources; a hit passes through
 * _saveAndReturn() on its way out. A stored row is not final: for Romanian, _readValidCache()
 * judges it again on each read, and a refused row sends the request through the sources anew.
 */
#include "catalogue/metadata_service.h"

#include "catalogue/metadata_plot_heuristics.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using data::MetadataContentType;
using data::MetadataLanguage;
using data::MetadataSource;
using support::text::trimmed;

MetadataService::MetadataService()
    : MetadataService(data::DatabaseHelper::instance(), data::OperatorSettings::current()) {}

MetadataService::MetadataService(data::DatabaseHelper& database,
                                 const data::OperatorSettings& settings, Options options,
                                 const support::Clock& clock)
    : m_cache(database, clock),
      m_tmdb(settings.tmdbApiKey, std::move(options.tmdbBaseUrl)),
      m_tvmaze(settings.tvmazeBaseUrl, options.tvmazeConnectTimeout, options.tvmazeReceiveTimeout) {
}

QCoro::Task<ResolvedMetadata> MetadataService::resolveMovie(
    std::int64_t accountId, std::string deviceLanguageCode, MetadataLanguage language,
    std::string providerGenre, std::string providerPlot, std::int64_t streamId, std::string title,
    std::string tmdbId) {
  // The values fill Request by position. Several neighbouring fields are strings, so a swapped
  // pair would still compile; keep this order in step with the struct.
  return resolve({accountId, streamId, MetadataContentType::vod, std::move(deviceLanguageCode),
                  language, std::move(providerGenre), std::move(providerPlot), std::move(title),
                  std::move(tmdbId)});
}

QCoro::Task<ResolvedMetadata> MetadataService::resolveSeries(
    std::int64_t accountId, std::string deviceLanguageCode, MetadataLanguage language,
    std::string providerGenre, std::string providerPlot, std::int64_t seriesId, std::string title,
    std::string tmdbId) {
  return resolve({accountId, seriesId, MetadataContentType::series, std::move(deviceLanguageCode),
                  language, std::move(providerGenre), std::move(providerPlot), std::move(title),
                  std::move(tmdbId)});
}

QCoro::Task<void> MetadataService::invalidateAccountCache(std::int64_t accountId) {
  co_await m_cache.clearAccount(accountId);
}

QCoro::Task<ResolvedMetadata> MetadataService::resolve(Request r) {
  // Settled first because the cache key, the sources and the saved row must all use the same
  // language; below this line use this value, not r.language.
  const MetadataLanguage language = data::resolveForLocale(r.language, r.deviceLanguageCode);
  if (auto cached = co_await _readValidCache(r.accountId, r.contentId, r.type, language)) {
    co_return *cached;
  }
  const std::string providerGenre = trimmed(r.providerGenre);

  if (!trimmed(r.tmdbId).empty()) {
    if (auto found = co_await m_tmdb.fetchMovie(language, r.tmdbId);
        found && !found->plot.empty()) {
      // Only the plot decides whether this source counts; a missing genre is filled in from the
      // panel's.
      ResolvedMetadata result{.plot = found->plot,
                              .genre = found->genre.empty() ? providerGenre : found->genre,
                              .source = MetadataSource::tmdb,
                              .language = language,
                              .usedFallback = found->usedFallback};
      // The fallback flag is stored with the text. A Romanian request still gets a fallback plot
      // now, but the next one refuses that row and asks again.
      co_return co_await _saveAndReturn(r.accountId, r.contentId, r.type, std::move(result));
    }
  }

  // For languages other than Romanian only the length is tested, so a long enough panel plot ends
  // the search here.
  if (_isUsable(r.providerPlot, language)) {
    ResolvedMetadata result{.plot = trimmed(r.providerPlot),
                            .genre = providerGenre,
                            .source = MetadataSource::provider,
                            .language = language};
    co_return co_await _saveAndReturn(r.accountId, r.contentId, r.type, std::move(result));
  }

  if (_shouldUseTvmaze(language)) {
    auto show = co_await m_tvmaze.searchShow(r.title);
    if (show && !show->summary.empty()) {
      ResolvedMetadata result{.plot = show->summary,
                              .genre = show->genres.empty() ? providerGenre : show->genres,
                              .source = MetadataSource::tvmaze,
                              .language = language};
      co_return co_await _saveAndReturn(r.accountId, r.contentId, r.type, std::move(result));
    }
  }
  // Nothing is stored for a miss, so the next request tries the sources again.
  co_return ResolvedMetadata::empty(language);
}

QCoro::Task<std::optional<ResolvedMetadata>> MetadataService::_readValidCache(
    std::int64_t accountId, std::int64_t contentId, MetadataContentType type,
    MetadataLanguage language) {
  const auto row = co_await m_cache.get(accountId, contentId, type, language);
  // A row without a plot counts as a miss, even if it holds a genre.
  if (!row || row->plot.empty()) co_return std::nullopt;
  const MetadataSource source = data::fromStored<MetadataSource>(row->source);
  // Only Romanian rows are judged again; in other languages a row with a plot is accepted as it
  // is.
  if (language == MetadataLanguage::romanian) {
    switch (source) {
      case MetadataSource::tvmaze:
        // TV show texts are English: ask again, a better source may have appeared.
        co_return std::nullopt;
      case MetadataSource::original:
      case MetadataSource::provider:
        if (!MetadataPlotHeuristics::looksRomanian(row->plot)) co_return std::nullopt;
        break;
      case MetadataSource::tmdb:
        // Milder than the panel test above: a Romanian text without special letters or listed
        // words passes here, since it is refused only as a fallback or as English.
        if (row->usedFallback || MetadataPlotHeuristics::looksEnglish(row->plot)) {
          co_return std::nullopt;
        }
        break;
    }
  }
  co_return ResolvedMetadata{.plot = row->plot,
                             .genre = row->genre,
                             .source = source,
                             .language = language,
                             .usedFallback = row->usedFallback};
}

bool MetadataService::_isUsable(std::string_view plot, MetadataLanguage language) {
  const std::string text = trimmed(plot);
  // Counted on the QString, where "ș" is one unit instead of two UTF-8 bytes. "Un film bun." has
  // exactly 12 and passes; for Romanian it also passes through the word " un ".
  if (support::text::toQString(text).size() < 12) return false;
  return language != MetadataLanguage::romanian || MetadataPlotHeuristics::looksRomanian(text);
}

// Yes for each language, so a Romanian request can end with an English show text;
// _readValidCache() refuses that row next time.
bool MetadataService::_shouldUseTvmaze(MetadataLanguage) { return true; }

QCoro::Task<ResolvedMetadata> MetadataService::_saveAndReturn(std::int64_t accountId,
                                                              std::int64_t contentId,
                                                              MetadataContentType type,
                                                              ResolvedMetadata result) {
  if (!result.plot.empty()) {
    // Copies the strings instead of moving them, because result is still returned below.
    data::MetadataCacheEntry entry{.plot = result.plot,
                                   .genre = result.genre,
                                   .source = std::string(data::toStored(result.source)),
                                   .usedFallback = result.usedFallback};
    // Awaited before returning, so the row is written by the time the caller has the result.
    co_await m_cache.save(accountId, contentId, type, result.language, std::move(entry));
  }
  co_return result;
}

}  // namespace tarvio::catalogue
