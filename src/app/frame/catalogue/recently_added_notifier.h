#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "support/coro/life_token.h"
#include "support/state/async_notifier.h"
#include "support/state/provider.h"
#include "support/state/ref.h"

namespace tarvio::frame {

// The newest movies or series for the home: the cache at once with the panel's list behind it,
// or the panel's when nothing is cached. Rebuilt whenever the repository changes; a list of a
// replaced repository is never published. UI thread only.
//
// Access gives Repository, Item and, over a Repository&, recentFromCache(limit),
// recentlyAdded(limit) and presentRecent(items) (what the home shows of a list).
template <typename Access>
class RecentlyAddedNotifier
    : public support::state::AsyncNotifier<std::vector<typename Access::Item>> {
 public:
  using Repository = typename Access::Repository;
  using Item = typename Access::Item;
  using RepositoryProvider = support::state::Provider<std::shared_ptr<Repository>>;
  static constexpr int kLimit = 50;

  explicit RecentlyAddedNotifier(const RepositoryProvider& repositories)
      : m_repositories(repositories) {}

  QCoro::Task<std::vector<Item>> build(support::state::Ref& ref) override {
    auto repository = ref.watch(m_repositories);
    m_repository = repository;
    if (!repository) co_return std::vector<Item>{};
    const support::LifeToken::Watch life = m_life.watch();
    auto cached = co_await Access::recentFromCache(*repository, kLimit);
    if (life.expired()) co_return std::vector<Item>{};
    if (cached.empty()) co_return co_await refresh(repository);
    auto shown = co_await Access::presentRecent(*repository, std::move(cached));
    if (!life.expired()) refresh(repository);  // behind the cached list, not awaited
    co_return shown;
  }

  // The start-up's warm-up: publishes a non-empty cached list.
  QCoro::Task<void> warmFromCache() {
    auto repository = m_repository.lock();
    if (!repository) co_return;
    const support::LifeToken::Watch life = m_life.watch();
    auto cached = co_await Access::recentFromCache(*repository, kLimit);
    if (life.expired() || cached.empty() || m_repository.lock() != repository) co_return;
    auto shown = co_await Access::presentRecent(*repository, std::move(cached));
    if (life.expired() || m_repository.lock() != repository) co_return;
    this->setData(std::move(shown));
  }

 private:
  QCoro::Task<std::vector<Item>> refresh(std::shared_ptr<Repository> repository) {
    const support::LifeToken::Watch life = m_life.watch();
    std::vector<Item> result;
    try {
      auto newest = co_await Access::recentlyAdded(*repository, kLimit);
      if (life.expired()) co_return result;
      result = co_await Access::presentRecent(*repository, std::move(newest));
    } catch (...) {
      co_return result;  // the shown list stays
    }
    if (life.expired()) co_return result;
    if (!result.empty() && m_repository.lock() == repository) this->setData(result);
    co_return result;
  }

  const RepositoryProvider& m_repositories;
  std::weak_ptr<Repository> m_repository;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
