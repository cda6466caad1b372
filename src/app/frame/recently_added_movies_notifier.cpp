/*
 * Loads the newest movies in two stages: build answers from the cache and starts a refresh behind
 * it, or waits for the refresh when the cache is empty. Before warmFromCache and refresh publish a
 * list, they check that the notifier still lives and that its repository is still the one they
 * asked.
 */
#include "frame/recently_added_movies_notifier.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include "frame/vod_providers.h"
#include "support/state/ref.h"

namespace tarvio::frame {

using catalogue::VodRepository;

RecentlyAddedMoviesNotifier::RecentlyAddedMoviesNotifier() = default;
RecentlyAddedMoviesNotifier::~RecentlyAddedMoviesNotifier() = default;

bool RecentlyAddedMoviesNotifier::isExcluded(const data::VodStream& movie) {
  // The match is case-sensitive and may lie anywhere in the name.
  return movie.name.find(kExcludedName) != std::string::npos;
}

std::vector<data::VodStream> RecentlyAddedMoviesNotifier::filtered(
    std::vector<data::VodStream> movies) {
  // Runs on lists already fetched with kLimit, so the result can be shorter: 20 rows with 3
  // excluded leave 17.
  std::erase_if(movies, isExcluded);
  return movies;
}

QCoro::Task<std::vector<data::VodStream>> RecentlyAddedMoviesNotifier::build(
    support::state::Ref& ref) {
  auto repository = ref.watch(vodRepositoryProvider);
  // Set before the null test, so losing the repository also makes an older refresh fail its
  // comparison.
  m_repository = repository;
  if (!repository) co_return std::vector<data::VodStream>{};
  // Taken before the first wait, because m_life itself may not be read once the notifier is gone.
  const std::weak_ptr<int> life = m_life;
  auto cached = co_await repository->getRecentlyAddedMoviesFromCache(kLimit);
  if (cached.empty() || life.expired()) co_return co_await refresh(repository);
  auto enriched = co_await repository->enrichMoviesWithPosters(std::move(cached));
  if (!life.expired()) refresh(repository);  // behind the cached list, not awaited
  co_return filtered(std::move(enriched));
}

QCoro::Task<void> RecentlyAddedMoviesNotifier::warmFromCache() {
  auto repository = m_repository.lock();
  if (!repository) co_return;
  const std::weak_ptr<int> life = m_life;
  auto cached = co_await repository->getRecentlyAddedMoviesFromCache(kLimit);
  if (life.expired() || cached.empty() || m_repository.lock() != repository) co_return;
  auto enriched = co_await repository->enrichMoviesWithPosters(std::move(cached));
  // Repeated because enriching waits too. The life test stands first, as m_repository is a member
  // and needs a living notifier.
  if (life.expired() || m_repository.lock() != repository) co_return;
  setData(filtered(std::move(enriched)));
}

QCoro::Task<std::vector<data::VodStream>> RecentlyAddedMoviesNotifier::refresh(
    std::shared_ptr<VodRepository> repository) {
  const std::weak_ptr<int> life = m_life;
  std::vector<data::VodStream> result;
  try {
    auto newest = co_await repository->getRecentlyAddedMovies(kLimit);
    if (life.expired()) co_return result;
    result = filtered(co_await repository->enrichMoviesWithPosters(std::move(newest)));
  } catch (...) {
    co_return result;  // the shown list stays
  }
  if (life.expired()) co_return result;
  // Another account's list never replaces this one's.
  if (!result.empty() && m_repository.lock() == repository) setData(result);
  // Empty after a failed fetch; build passes that on when the cache held nothing either.
  co_return result;
}

}  // namespace tarvio::frame
