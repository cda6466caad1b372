/*
 * Fills the home's top lists in stages: first a quick version straight from the stored or fetched
 * answer, then one resolved against the catalogue, with the newest movies and series in place of
 * lists that are still empty. warmFromCache() starts from the stored answer and turns to
 * refreshFromNetwork() when there is none. Each run takes a Turn from begin(), and publish() drops
 * results whose generation has passed, so reset() cuts off all runs begun before it. Code that
 * resumes after a co_await checks the life token before it touches members.
 */
#include "frame/home/top_content_home_notifier.h"

#include <set>
#include <utility>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/top_content_api_client.h"
#include "catalogue/vod_repository.h"
#include "data/local/top_content_cache_store.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_list_access.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_movies_list_access.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/home/top_content_home_rules.h"
#include "frame/home/top_content_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/session/auth_state.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

using data::SeriesListItem;
using data::TopContentResponse;
using data::VodStream;
using Rules = TopContentHomeRules;

namespace {

// The newest cached items, else the panel's; none when the panel fails.
template <typename Access>
QCoro::Task<std::vector<typename Access::Item>> newest(
    std::shared_ptr<typename Access::Repository> repository) {
  constexpr auto kSize = TopContentHomeNotifier::kFallbackSize;
  std::vector<typename Access::Item> items;
  if (!repository) co_return items;
  try {
    // The panel is asked only when the cache has nothing; an exception from either leaves the list
    // empty.
    items = co_await Access::recentFromCache(*repository, kSize);
    if (items.empty()) items = co_await Access::recentlyAdded(*repository, kSize);
  } catch (...) {
    items.clear();
  }
  // Holds the limit even if a source returns more items than asked for.
  if (items.size() > static_cast<std::size_t>(kSize)) items.resize(kSize);
  co_return items;
}

}  // namespace

TopContentHomeNotifier::TopContentHomeNotifier(support::state::ProviderContainer& container)
    : StateNotifier(TopContentHome{}), m_container(container) {}

TopContentHomeNotifier::~TopContentHomeNotifier() = default;

TopContentHomeNotifier::Turn TopContentHomeNotifier::begin() const {
  // Account id 0 stands for no session. The id is fixed here so that a run reads and writes the
  // store under the account it began with.
  return {m_generation, accountIdOf(m_container.read(authProvider)).value_or(0)};
}

void TopContentHomeNotifier::publish(TopContentHome home, const Turn& turn) {
  // An empty home is never published, so a run that found nothing cannot wipe what is shown;
  // clearing is left to reset().
  if (turn.generation != m_generation || home.isEmpty()) return;
  setState(std::move(home));
}

void TopContentHomeNotifier::reset() {
  // Raised even when nothing is shown, because a run may still be under way and would otherwise
  // publish afterwards.
  ++m_generation;
  if (!state().isEmpty()) setState(TopContentHome{});
}

void TopContentHomeNotifier::schedule(bool refresh) {
  const support::LifeToken::Watch life = m_life.watch();
  const auto generation = m_generation;
  // The repository providers see a new session only after the auth listeners ran.
  QTimer::singleShot(0, [this, life, generation, refresh] {
    // A reset between the scheduling and this tick cancels the warm-up.
    if (life.expired() || generation != m_generation) return;
    warmFromCache();
    if (refresh) refreshFromNetwork();
  });
}

QCoro::Task<void> TopContentHomeNotifier::warmFromCache() {
  const support::LifeToken::Watch life = m_life.watch();
  const auto turn = begin();
  auto store = m_container.read(topContentCacheStoreProvider);
  std::optional<TopContentResponse> cached;
  try {
    cached = co_await store->read(turn.accountId);
  } catch (...) {
    cached.reset();  // an unusable file counts as none
  }
  if (life.expired() || turn.generation != m_generation) co_return;
  // Without a stored answer the network run takes over; it includes the catalogue fallback, so
  // nothing more is needed here.
  if (!cached) {
    refreshFromNetwork();
    co_return;
  }
  // Published before the slower resolving, so that the home has content early.
  publish(Rules::fastFromRaw(*cached), turn);
  // Not awaited: it publishes by itself when it is done.
  enrichFromRaw(*cached, turn);
  // Still empty means the quick version had nothing to show, so the newest catalogue items are
  // loaded without waiting for the enrichment.
  if (state().isEmpty()) loadCatalogFallback(turn);
}

QCoro::Task<void> TopContentHomeNotifier::refreshFromNetwork() {
  const support::LifeToken::Watch life = m_life.watch();
  const auto turn = begin();
  auto client = m_container.read(topContentApiClientProvider);
  auto answer = co_await client->fetch();
  if (life.expired() || turn.generation != m_generation) co_return;
  // Only an answer with content is stored, so a failed or empty fetch leaves the stored one for
  // the next start.
  if (answer && !answer->isEmpty()) {
    auto store = m_container.read(topContentCacheStoreProvider);
    store->write(turn.accountId, *answer);  // not awaited; a failed write keeps the old file
    publish(Rules::fastFromRaw(*answer), turn);
  }
  // A missing answer is passed on as well: it resolves to an empty home, which the catalogue
  // fallback then fills.
  auto resolved = co_await resolveFromRaw(answer);
  if (life.expired() || turn.generation != m_generation) co_return;
  auto home = co_await applyCatalogFallback(std::move(resolved));
  // The generation needs no check here, as publish() compares it.
  if (life.expired()) co_return;
  // A failed or empty answer leaves the lists it has nothing for as they are.
  publish(Rules::keepingShownLists(std::move(home), state()), turn);
}

QCoro::Task<void> TopContentHomeNotifier::enrichFromRaw(TopContentResponse response, Turn turn) {
  const support::LifeToken::Watch life = m_life.watch();
  auto resolved = co_await resolveFromRaw(std::move(response));
  if (life.expired() || turn.generation != m_generation) co_return;
  auto home = co_await applyCatalogFallback(std::move(resolved));
  if (life.expired() || home.isEmpty()) co_return;
  // state() is read now and not at the start, so lists published while this run was waiting are
  // the ones kept.
  publish(Rules::keepingShownLists(std::move(home), state()), turn);
}

QCoro::Task<void> TopContentHomeNotifier::loadCatalogFallback(Turn turn) {
  const support::LifeToken::Watch life = m_life.watch();
  // Works on a copy of the shown state and loads only the movies or series missing from it.
  auto home = co_await applyCatalogFallback(state());
  if (life.expired()) co_return;
  publish(std::move(home), turn);
}

QCoro::Task<TopContentHome> TopContentHomeNotifier::resolveFromRaw(
    std::optional<TopContentResponse> response) {
  TopContentHome home;
  if (!response || response->isEmpty()) co_return home;
  const support::LifeToken::Watch life = m_life.watch();
  // All three repositories are read before the first co_await. The notifier may be gone after
  // that, so the rest works on locals alone.
  auto movies = m_container.read(vodRepositoryProvider);
  auto series = m_container.read(seriesRepositoryProvider);
  auto live = m_container.read(liveRepositoryProvider);
  // A failing cache read leaves that list empty.
  if (movies && !response->movies.empty()) {
    auto entries = Rules::rawFiltered(response->movies);
    try {
      home.movies = co_await movies->resolveTopMovieItems(std::move(entries));
    } catch (...) {
      home.movies.clear();
    }
  }
  if (series && !response->series.empty()) {
    auto entries = Rules::rawFiltered(response->series);
    try {
      home.series = co_await series->resolveTopSeriesItems(std::move(entries));
    } catch (...) {
      home.series.clear();
    }
  }
  std::map<std::int64_t, data::LiveStream> channels;
  if (live && !response->channels.empty()) {
    std::set<std::int64_t> ids;
    // The set drops repeated ids and the answer's order: 9, 7, 7 becomes 7, 9. That is why
    // mapChannels() below gets the answer's own list as well as the resolved streams.
    for (const auto& entry : response->channels) ids.insert(entry.streamId);
    try {
      channels = co_await live->resolveStreamsByIds(std::move(ids));
    } catch (...) {
      channels.clear();
    }
  }
  // The lists are returned unfiltered here; callers test the life token themselves and discard
  // them.
  if (life.expired()) co_return home;
  home.channels = Rules::mapChannels(response->channels, channels);
  home.movies = Rules::filterMovies(std::move(home.movies));
  home.series = Rules::filterSeries(std::move(home.series));
  home.channels = Rules::filterChannels(home.channels);
  co_return home;
}

QCoro::Task<TopContentHome> TopContentHomeNotifier::applyCatalogFallback(TopContentHome home) {
  const support::LifeToken::Watch life = m_life.watch();
  // Only movies and series have a fallback; an empty channel list stays empty.
  if (home.movies.empty()) home.movies = co_await fallbackTopMovies();
  // fallbackTopSeries() reads m_container, so the notifier must still exist at this point.
  if (life.expired()) co_return home;
  if (home.series.empty()) home.series = co_await fallbackTopSeries();
  // Filtered here because the fallback items have not been through the rules yet.
  home.movies = Rules::filterMovies(std::move(home.movies));
  home.series = Rules::filterSeries(std::move(home.series));
  co_return home;
}

QCoro::Task<std::vector<VodStream>> TopContentHomeNotifier::fallbackTopMovies() {
  auto repository = m_container.read(vodRepositoryProvider);
  auto movies = co_await newest<VodMoviesListAccess>(repository);
  // Also covers a missing repository, for which newest() gives an empty list, so the call below
  // has one to work with.
  if (movies.empty()) co_return movies;
  try {
    // The list is passed without a move, so it is still whole for the catch below.
    co_return co_await repository->enrichMoviesWithPosters(movies);
  } catch (...) {
    co_return movies;  // shown without the missing posters
  }
}

QCoro::Task<std::vector<SeriesListItem>> TopContentHomeNotifier::fallbackTopSeries() {
  auto repository = m_container.read(seriesRepositoryProvider);
  co_return co_await newest<SeriesListAccess>(std::move(repository));
}

}  // namespace tarvio::frame
