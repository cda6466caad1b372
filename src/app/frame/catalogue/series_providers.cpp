/*
 * Defines the series side of the catalogue: the repository of the session, the notifiers and
 * futures that depend on it, and the functions that start an episode. Data flows from the
 * repository provider outwards: series details feed the metadata lookup, and the favourite and
 * continue-watching futures read the same repository. Playback goes the other way, turning an
 * episode into a movie record and writing it to the session state shared with movies. Resuming an
 * episode first waits for the series' details, then hands over through the same function as a
 * direct start.
 */
#include "frame/catalogue/series_providers.h"

#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include "catalogue/metadata_service.h"
#include "data/parental/adult_content_detector.h"
#include "data/records/series_info_parser.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/catalogue_favorite_toggle.h"
#include "frame/catalogue/catalogue_session_wiring.h"
#include "frame/catalogue/metadata_lookup.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/service_providers.h"
#include "frame/common/state_error.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/state/shared_with.h"
#include "support/text/text_functions.h"

namespace tarvio::frame {

using catalogue::ResolvedMetadata;
using catalogue::SeriesRepository;
using data::SeriesInfoParser;
using data::SeriesInfoResponse;
using support::state::Ref;

namespace {

// Looks into each season's list, because a season can be present as a key with no episodes under
// it.
bool hasAnyEpisode(const SeriesInfoResponse& info) {
  for (const auto& [season, episodes] : info.episodes) {
    if (!episodes.empty()) return true;
  }
  return false;
}

// Takes the shared pointer by value so that the coroutine itself keeps the repository alive across
// both reads. At most two reads are made: the normal one and one forced.
QCoro::Task<SeriesInfoResponse> loadSeriesInfo(std::shared_ptr<SeriesRepository> repository,
                                               std::int64_t id) {
  auto info = co_await repository->getSeriesInfo(id);
  // Both tests must fail before the forced read. A series whose episodes are all in season 2 has
  // nothing for season 1 but passes the second test, so it costs no extra request.
  if (SeriesInfoParser::episodesForSeason(info, 1).empty() && !hasAnyEpisode(info)) {
    info = co_await repository->getSeriesInfo(id, true);  // the cache had seasons only
  }
  // Reached with either the first answer or the forced one. If there is still no episode at all,
  // the caller gets an error with a message for the user instead of an empty page.
  if (SeriesInfoParser::seasonsWithEpisodes(info).empty() && !hasAnyEpisode(info)) {
    throw SeriesInfoLoadException(SeriesInfoLoadException::kNoEpisodes);
  }
  co_return info;
}

}  // namespace

const support::state::Provider<std::shared_ptr<SeriesRepository>> seriesRepositoryProvider(
    "seriesRepositoryProvider", [](Ref& ref) {
      return makeSessionRepository<SeriesRepository>(
          ref, [](const CatalogueAccess& access, bool sortByName,
                  const panel::HttpClientProfiles& profiles, const support::Clock& clock,
                  data::DatabaseHelper& database) {
            return std::make_unique<SeriesRepository>(access.accountId, access.credentials,
                                                      sortByName, database, profiles, clock);
          });
    });

const support::state::StateNotifierProvider<SeriesCategoriesNotifier> seriesCategoriesProvider(
    "seriesCategoriesProvider", [](Ref& ref) {
      return makeSessionCategoriesNotifier<SeriesCategoriesNotifier>(ref, seriesRepositoryProvider);
    });

const support::state::StateNotifierProvider<SeriesListNotifier> seriesListProvider(
    "seriesListProvider", [](Ref& ref) {
      return makeSessionListNotifier<SeriesListNotifier>(ref, seriesRepositoryProvider,
                                                         loadSeriesCategories);
    });

const SeriesInfoFamily seriesInfoProvider(
    "seriesInfoProvider", [](Ref& ref, std::int64_t id) -> QCoro::Task<SeriesInfoResponse> {
      auto repository = ref.watch(seriesRepositoryProvider);
      // Thrown before the try block, so a missing session keeps its own error and is not turned
      // into a loading failure.
      if (!repository) throw StateError("Not authenticated");
      try {
        co_return co_await loadSeriesInfo(repository, id);
      } catch (const SeriesInfoLoadException&) {
        // Keeps the more precise message about missing episodes; without this handler the general
        // one below would replace it.
        throw;
      } catch (...) {
        // Network, parsing and other failures all become one exception type, whose message can be
        // shown as it is. The original error is dropped here.
        throw SeriesInfoLoadException(SeriesInfoLoadException::kLoadFailed);
      }
    });

const SeriesMetadataFamily seriesMetadataProvider(
    "seriesMetadataProvider", [](Ref& ref, std::int64_t id) -> QCoro::Task<ResolvedMetadata> {
      // The id is captured by value because the lookup can run this after the provider's function
      // has returned.
      auto resolve = [id](catalogue::MetadataService& service, std::int64_t account,
                          data::MetadataLanguage language, const SeriesInfoResponse& info) {
        const auto& series = info.info;
        return service.resolveSeries(account, deviceLanguageCode(), language, series.genre,
                                     series.plot, id, series.name, series.tmdb);
      };
      // Goes through the series info family rather than the repository, so the lookup depends on
      // the same details, and meets the same errors, as the series page.
      return lookUpMetadata(ref, seriesInfoProvider(id), std::move(resolve));
    });

const support::state::AsyncNotifierProvider<RecentlyAddedSeriesNotifier>
    recentlyAddedSeriesProvider("recentlyAddedSeriesProvider", [] {
      // The notifier stores a reference to the provider it is given, not a copy, so that provider
      // has to outlive it. A namespace-scope object does; a local one would not.
      return std::make_unique<RecentlyAddedSeriesNotifier>(seriesRepositoryProvider);
    });

const support::state::FutureProvider<std::set<std::int64_t>> seriesFavoriteIdsProvider(
    "seriesFavoriteIdsProvider", [](Ref& ref) {
      // The two member pointers adapt the helper shared with movies: one names the repository call
      // that gives the favourites, the other the field holding the id.
      return catalogueFavoriteIds(ref, seriesRepositoryProvider, seriesListProvider,
                                  &SeriesRepository::getFavoriteSeries,
                                  &data::SeriesListItem::seriesId);
    });

const support::state::Provider<SeriesFavoriteToggle> seriesFavoriteToggleProvider(
    "seriesFavoriteToggleProvider", [](Ref& ref) -> SeriesFavoriteToggle {
      // The returned function outlives this call, so it captures the container and not the ref.
      // The container must still exist whenever the toggle is called.
      auto* container = &ref.container();
      return [container](data::SeriesListItem series) -> QCoro::Task<void> {
        return toggleCatalogueFavorite(*container, seriesRepositoryProvider,
                                       seriesFavoriteIdsProvider, seriesCategoriesProvider,
                                       seriesListProvider, SeriesRepository::kFavoritesId,
                                       std::move(series));
      };
    });

const support::state::FutureProvider<std::vector<data::EpisodeContinueEntry>>
    continueWatchingEpisodesProvider(
        "continueWatchingEpisodesProvider",
        [](Ref& ref) -> QCoro::Task<std::vector<data::EpisodeContinueEntry>> {
          auto repository = ref.watch(seriesRepositoryProvider);
          std::vector<data::EpisodeContinueEntry> kept;
          // Without a session the row is empty, not failed. The watch above runs this again once a
          // repository appears.
          if (!repository) co_return kept;
          const auto entries = co_await repository->getContinueWatchingEpisodes();
          for (const auto& entry : entries) {
            const auto title = support::text::trimmed(entry.title);
            // The title test comes first because it needs no await. A blank title proves nothing,
            // so such an entry goes on to the series check below.
            if (!title.empty() && data::AdultContentDetector::isAdultText(title)) continue;
            // Checked one entry after the other, which keeps the repository's order. This catches
            // a series whose episode title looks harmless.
            if (co_await repository->isAdultSeriesForHome(entry.seriesId)) continue;
            kept.push_back(entry);
          }
          co_return kept;
        });

// The episode's own id becomes the stream id, not the id of the series. Season and number survive
// only inside the name, so code that needs them has to keep the episode beside this record.
data::VodStream seriesEpisodeToVodStream(const data::SeriesEpisode& episode) {
  data::VodStream stream;
  stream.name = episode.seriesName;
  stream.name += ' ';
  stream.name += episode.episodeLabel();
  stream.streamType = "series_episode";
  stream.streamId = episode.id;
  stream.streamIcon = episode.movieImage;
  stream.containerExtension = episode.containerExtension;
  return stream;
}

void setEpisodePlaybackSession(support::state::ProviderContainer& container,
                               data::SeriesEpisode episode, data::VodStream stream,
                               EpisodePlaybackRequest request) {
  // Worked out while the request is still whole, since its next episode is moved into the session
  // below. Callers can't ask for auto-next separately: giving a next episode is what turns it on.
  const bool autoNext = request.nextEpisode.has_value();
  container.notifier(vodPlaybackSessionProvider)
      .set(VodPlaybackSession{
          .stream = std::move(stream),
          .startPositionSecs = request.startPositionSecs,
          .durationSecs = request.durationSecs,
          .episode = std::move(episode),
          .nextEpisode = std::move(request.nextEpisode),
          .autoPlayNext = autoNext,
          .browsePlaylist =
              std::move(request.browsePlaylist).value_or(std::vector<data::VodStream>{}),
          .browsePlaylistIndex = request.browsePlaylistIndex.value_or(0),
          .browseListTitle = std::move(request.browseListTitle)});
}

// Nothing is handed to the player until the details have loaded or failed, so a slow panel delays
// the start. The container is held by reference and must outlive that wait.
QCoro::Task<void> resumeEpisodePlayback(support::state::ProviderContainer& container,
                                        data::EpisodeContinueEntry entry, std::string seriesName) {
  const auto episode = entry.toEpisode(seriesName);
  EpisodePlaybackRequest request{.startPositionSecs = entry.positionSecs,
                                 .browseListTitle = seriesName};
  // A length below one second counts as unknown and leaves the field unset: 0 stays absent, 2700
  // is passed on.
  if (entry.durationSecs >= 1) request.durationSecs = entry.durationSecs;
  // Declared outside the try block so that the result, or its absence, can be examined after the
  // handler.
  std::optional<SeriesInfoResponse> info;
  try {
    info = co_await container.future(seriesInfoProvider(entry.seriesId));
  } catch (...) {
    // Without the series' details the episode plays alone.
  }
  if (info) {
    request.nextEpisode = info->nextEpisodeAfter(episode);
    // The panel's name for the series wins over the one passed in, unless it is empty.
    if (!info->info.name.empty()) request.browseListTitle = info->info.name;
    const auto ordered = info->orderedEpisodes(entry.seriesId, seriesName);
    std::vector<data::VodStream> playlist;
    int index = 0;
    for (const auto& each : ordered) {
      // The list's size before the append is the position this episode is about to take. With ids
      // 11, 12 and 13 and episode 12 resumed, the size is 1 at the match, so the index is 1. An
      // episode missing from the list leaves 0, the first entry.
      if (each.id == episode.id) index = static_cast<int>(playlist.size());
      playlist.push_back(seriesEpisodeToVodStream(each));
    }
    request.browsePlaylist = std::move(playlist);
    request.browsePlaylistIndex = index;
  }
  // Built from the saved entry and not from the play list, so it works the same with or without
  // the details.
  auto stream = seriesEpisodeToVodStream(episode);
  setEpisodePlaybackSession(container, episode, std::move(stream), std::move(request));
}

QCoro::Task<void> loadSeriesCategories(support::state::ProviderContainer& container) {
  return container.notifier(seriesCategoriesProvider).load();
}

}  // namespace tarvio::frame
