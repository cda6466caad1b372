/*
 * Defines the movie side of the catalogue and the playback session that movies and episodes share.
 * The repository provider is the root: categories, lists, details, favourites and the
 * continue-watching row all read from it. Metadata builds on the details future instead of asking
 * the repository itself. Starting a movie writes one complete session value into a state provider,
 * which the series code also writes for episodes.
 */
#include "frame/catalogue/vod_providers.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include <QCoro/QCoroTask>

#include <QLocale>

#include "catalogue/metadata_service.h"
#include "data/parental/adult_content_detector.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/catalogue_favorite_toggle.h"
#include "frame/catalogue/catalogue_session_wiring.h"
#include "frame/catalogue/metadata_lookup.h"
#include "frame/common/service_providers.h"
#include "frame/common/state_error.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/state/shared_with.h"
#include "support/text/text_functions.h"

namespace tarvio::frame {

using catalogue::ResolvedMetadata;
using catalogue::VodRepository;
using support::state::Ref;

const support::state::Provider<std::shared_ptr<VodRepository>> vodRepositoryProvider(
    "vodRepositoryProvider", [](Ref& ref) {
      return makeSessionRepository<VodRepository>(
          ref, [](const CatalogueAccess& access, bool sortByName,
                  const panel::HttpClientProfiles& profiles, const support::Clock& clock,
                  data::DatabaseHelper& database) {
            return std::make_unique<VodRepository>(access.accountId, access.credentials,
                                                   access.urls(), sortByName, database, profiles,
                                                   clock);
          });
    });

const support::state::StateNotifierProvider<VodCategoriesNotifier> vodCategoriesProvider(
    "vodCategoriesProvider", [](Ref& ref) {
      return makeSessionCategoriesNotifier<VodCategoriesNotifier>(ref, vodRepositoryProvider);
    });

const support::state::StateNotifierProvider<VodMoviesNotifier> vodMoviesProvider(
    "vodMoviesProvider", [](Ref& ref) {
      return makeSessionListNotifier<VodMoviesNotifier>(ref, vodRepositoryProvider,
                                                        loadVodCategories);
    });

const VodInfoFamily vodInfoProvider("vodInfoProvider",
                                    [](Ref& ref,
                                       std::int64_t id) -> QCoro::Task<data::VodInfoResponse> {
                                      auto repository = ref.watch(vodRepositoryProvider);
                                      // The check runs inside the coroutine, so a missing session
                                      // arrives as a failed task. Errors from the read below pass
                                      // through unchanged; there is no user message put in their
                                      // place as there is for series.
                                      if (!repository) throw StateError("Not authenticated");
                                      co_return co_await repository->getVodInfo(id);
                                    });

const VodMetadataFamily vodMetadataProvider(
    "vodMetadataProvider", [](Ref& ref, std::int64_t id) -> QCoro::Task<ResolvedMetadata> {
      auto resolve = [id](catalogue::MetadataService& service, std::int64_t account,
                          data::MetadataLanguage language, const data::VodInfoResponse& info) {
        const auto& movie = info.info;
        // The detail block may come without a name; the title then falls back to the one in the
        // basic movie record, so the lookup has something to search by.
        std::string title = movie.name.empty() ? info.movieData.name : movie.name;
        return service.resolveMovie(account, deviceLanguageCode(), language, movie.genre,
                                    movie.synopsis(), id, std::move(title), movie.tmdbId);
      };
      return lookUpMetadata(ref, vodInfoProvider(id), std::move(resolve));
    });

const support::state::AsyncNotifierProvider<RecentlyAddedMoviesNotifier>
    recentlyAddedMoviesProvider("recentlyAddedMoviesProvider", [] {
      // The provider is kept by reference inside the notifier, so it must be one that lives as
      // long as the program, like this one.
      return std::make_unique<RecentlyAddedMoviesNotifier>(vodRepositoryProvider);
    });

const support::state::FutureProvider<std::set<std::int64_t>> vodFavoriteIdsProvider(
    "vodFavoriteIdsProvider", [](Ref& ref) {
      return catalogueFavoriteIds(ref, vodRepositoryProvider, vodMoviesProvider,
                                  &VodRepository::getFavoriteMovies, &data::VodStream::streamId);
    });

const support::state::Provider<VodFavoriteToggle> vodFavoriteToggleProvider(
    "vodFavoriteToggleProvider", [](Ref& ref) -> VodFavoriteToggle {
      // The toggle is called long after this function has returned, hence the container pointer
      // instead of the ref. The container must outlive the returned function.
      auto* container = &ref.container();
      return [container](data::VodStream movie) -> QCoro::Task<void> {
        return toggleCatalogueFavorite(*container, vodRepositoryProvider, vodFavoriteIdsProvider,
                                       vodCategoriesProvider, vodMoviesProvider,
                                       VodRepository::kFavoritesId, std::move(movie));
      };
    });

// Turns saved progress into movie records and applies two adult checks: one on the saved title
// before the cache is read, one on the finished record. The order of the entries is kept.
const support::state::FutureProvider<std::vector<data::VodStream>> continueWatchingMoviesProvider(
    "continueWatchingMoviesProvider", [](Ref& ref) -> QCoro::Task<std::vector<data::VodStream>> {
      auto repository = ref.watch(vodRepositoryProvider);
      std::vector<data::VodStream> movies;
      if (!repository) co_return movies;
      const auto entries = co_await repository->getContinueWatching();
      for (const auto& entry : entries) {
        const auto title = support::text::trimmed(entry.title);
        // Drops an entry by its saved title alone, which spares the cache lookup. A blank title is
        // not judged here and goes on to the second check.
        if (!title.empty() && data::AdultContentDetector::isAdultText(title)) continue;
        auto cached = co_await repository->resolveCachedMovie(entry.contentId);
        data::VodStream movie;
        if (cached) {
          movie = std::move(*cached);
        } else {
          // With no cached movie, a minimal record is built from the saved progress, so the entry
          // can still be listed and played. Its real category is unknown, so it gets the name of
          // the continue list.
          movie.name = entry.title;
          movie.streamId = entry.contentId;
          movie.streamIcon = entry.posterUrl;
          movie.containerExtension = entry.containerExtension;
          movie.categoryName = kContinueCategoryName;
        }
        // Copied, not moved, because the movie is still needed for the result. The optional is the
        // form in which the check takes a name.
        const std::optional<std::string> name = movie.name;
        // Looks at the category and the adult flag as well, which the saved title can't reveal. A
        // cached movie with a neutral title is still left out when either of these marks it as
        // restricted.
        if (data::AdultContentDetector::isRestricted(movie.categoryName, movie.isAdult, name)) {
          continue;
        }
        movies.push_back(std::move(movie));
      }
      co_return movies;
    });

// Empty until something is played. Movies and episodes write to this one state, so starting either
// replaces the other.
const support::state::StateProvider<std::optional<VodPlaybackSession>> vodPlaybackSessionProvider(
    "vodPlaybackSessionProvider", std::optional<VodPlaybackSession>{});

// Leaves the episode fields and auto-next at their defaults, and because a whole new session is
// set, nothing from an episode played earlier carries over. A missing play list becomes an empty
// one with index 0.
void setVodPlaybackSession(support::state::ProviderContainer& container, data::VodStream stream,
                           VodPlaybackRequest request) {
  container.notifier(vodPlaybackSessionProvider)
      .set(VodPlaybackSession{
          .stream = std::move(stream),
          .startPositionSecs = request.startPositionSecs,
          .durationSecs = request.durationSecs,
          .browsePlaylist =
              std::move(request.browsePlaylist).value_or(std::vector<data::VodStream>{}),
          .browsePlaylistIndex = request.browsePlaylistIndex.value_or(0),
          .browseListTitle = std::move(request.browseListTitle)});
}

QCoro::Task<void> loadVodCategories(support::state::ProviderContainer& container) {
  return container.notifier(vodCategoriesProvider).load();
}

// Keeps the part of the locale's name before the underscore: "ro_RO" gives "ro". A name without an
// underscore, such as "C", is returned whole. The series metadata lookup uses this too.
std::string deviceLanguageCode() {
  return QLocale().name().section(QLatin1Char('_'), 0, 0).toStdString();
}

}  // namespace tarvio::frame
