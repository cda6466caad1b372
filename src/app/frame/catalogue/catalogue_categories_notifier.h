#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "data/errors/user_facing_error.h"
#include "frame/catalogue/catalogue_categories_state.h"
#include "support/coro/life_token.h"
#include "support/state/state_notifier.h"

namespace tarvio::frame {

// The categories of one per-account catalogue: the local cache first, the panel behind it. The
// repository is read when a method runs (none: the method does nothing), and an answer of a
// repository that was replaced meanwhile (account switch, new backend) is dropped. Calls may
// overlap; the last answer to arrive is published. UI thread only.
//
// Repository gives getCategoriesFromCache() and getCategories(bool forceRefresh).
template <typename Repository, typename Category>
class CatalogueCategoriesNotifier
    : public support::state::StateNotifier<CatalogueCategoriesState<Category>> {
 public:
  using State = CatalogueCategoriesState<Category>;
  using RepositoryOf = std::function<std::shared_ptr<Repository>()>;

  explicit CatalogueCategoriesNotifier(RepositoryOf repository)
      : support::state::StateNotifier<State>(State{}), m_repository(std::move(repository)) {}

  // Cache first: a cached list is published at once and refreshed behind it; else (or forced)
  // the panel's answer. A failure shows only while no list is shown. A repository replaced
  // meanwhile (new backend, sort switch) is asked again.
  QCoro::Task<void> load(bool forceRefresh = false) {
    const support::LifeToken::Watch life = m_life.watch();
    auto repository = m_repository();
    while (repository) {
      const bool replaced = co_await loadFrom(repository, forceRefresh);
      if (!replaced || life.expired()) co_return;
      repository = m_repository();
    }
  }

  // The cached list while none is shown; never the panel, never loading or an error.
  QCoro::Task<void> hydrateFromCache() {
    auto repository = m_repository();
    if (!repository || !this->state().categories.empty()) co_return;
    const support::LifeToken::Watch life = m_life.watch();
    try {
      auto cached = co_await repository->getCategoriesFromCache();
      if (life.expired() || !current(repository) || cached.empty()) co_return;
      if (this->state().categories.empty()) this->setState(State{std::move(cached)});
    } catch (...) {
      // A cache read that fails leaves the list to load().
    }
  }

  // The repository's list (its cache within its lifetime, else the panel); silent.
  QCoro::Task<void> refreshInBackground() {
    auto repository = m_repository();
    if (!repository) co_return;
    const support::LifeToken::Watch life = m_life.watch();
    try {
      auto answer = co_await repository->getCategories(false);
      if (life.expired() || !current(repository) || answer.empty()) co_return;
      this->setState(State{std::move(answer)});
    } catch (...) {
      // Background refreshes never publish a failure.
    }
  }

  // Back to the initial state (an account switch).
  void reset() {
    if (this->state() != State{}) this->setState(State{});
  }

  // From the session's listener, with the account ids before and after an authenticated
  // change: the same account hydrates and loads, another one only loads.
  // Runs a moment later, once the session change has reached the repository provider.
  void signedIn(bool sameAccount) {
    const support::LifeToken::Watch life = m_life.watch();
    QTimer::singleShot(0, [this, life, sameAccount] {
      if (life.expired()) return;
      if (sameAccount) hydrateFromCache();
      load();
    });
  }
  // When the session is already there at creation: a cache read a moment later.
  void scheduleHydrate() {
    const support::LifeToken::Watch life = m_life.watch();
    QTimer::singleShot(0, [this, life] {
      if (!life.expired()) hydrateFromCache();
    });
  }

 private:
  // Only once the caller's life token shows the notifier is still there: any member call on a
  // gone notifier is an error, even one that would only read the token.
  bool current(const std::shared_ptr<Repository>& repository) const {
    return m_repository() == repository;
  }

  // Whether the repository was replaced before its answer could be published.
  QCoro::Task<bool> loadFrom(std::shared_ptr<Repository> repository, bool forceRefresh) {
    const support::LifeToken::Watch life = m_life.watch();
    if (!forceRefresh) {
      std::vector<Category> cached;
      try {
        cached = co_await repository->getCategoriesFromCache();
      } catch (...) {
        // An unreadable cache leaves the list to the panel.
      }
      if (life.expired()) co_return false;
      if (!current(repository)) co_return true;
      if (!cached.empty()) {
        this->setState(State{std::move(cached)});
        refreshInBackground();
        co_return false;
      }
    }
    const bool empty = this->state().categories.empty();
    if (empty || forceRefresh) this->setState(this->state().copyWith(empty));
    std::exception_ptr failure;
    try {
      auto answer = co_await repository->getCategories(forceRefresh);
      if (life.expired()) co_return false;
      if (!current(repository)) co_return true;
      this->setState(State{std::move(answer)});
    } catch (...) {
      failure = std::current_exception();
    }
    if (!failure || life.expired()) co_return false;
    if (!current(repository)) co_return true;
    if (this->state().categories.empty()) {
      this->setState(this->state().copyWith(false, data::UserFacingError::message(failure)));
    }
    co_return false;
  }

  RepositoryOf m_repository;
  support::LifeToken m_life;
};

}  // namespace tarvio::frame
