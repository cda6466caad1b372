#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QCoro/QCoroFwd>

#include "data/local/database_helper.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/session/auth_state.h"
#include "frame/settings/settings_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/state/provider_container.h"
#include "support/state/ref.h"
#include "support/state/shared_with.h"
#include "support/time/clock.h"

namespace tarvio::frame {

// A per-account repository over what every catalogue repository is built from (the session's
// access, the sort switch, the client time-outs, the clock, the database), which it watches;
// none without a session. `make(access, sortByName, profiles, clock, database)` builds it.
template <typename Repository, typename Make>
std::shared_ptr<Repository> makeSessionRepository(support::state::Ref& ref, Make make) {
  const auto access = CatalogueAccess::watch(ref);
  const bool sortByName = ref.watch(alphabeticalSortProvider).enabled;
  const auto profiles = ref.watch(catalogueClientProfilesProvider);
  const auto* clock = ref.watch(clockProvider);
  auto database = ref.watch(databaseHelperProvider);
  if (!access) return nullptr;
  std::unique_ptr<Repository> repository = make(*access, sortByName, profiles, *clock, *database);
  return support::state::sharedWith(std::move(repository), database);
}

// A catalogue's categories notifier bound to the session: reset on an account switch (no old
// account's categories on screen), hydrated and loaded on every sign-in, hydrated when made
// while signed in. The repository is read from its provider when a method runs.
template <typename Notifier, typename RepositoryProvider>
std::unique_ptr<Notifier> makeSessionCategoriesNotifier(support::state::Ref& ref,
                                                        const RepositoryProvider& repositories) {
  auto& container = ref.container();
  typename Notifier::RepositoryOf repository = [&container, &repositories] {
    return container.read(repositories);
  };
  auto notifier = std::make_unique<Notifier>(std::move(repository));
  auto* raw = notifier.get();
  ref.listen(authProvider, [raw](const std::optional<AuthState>& previous, const AuthState& next) {
    const bool sameAccount = accountIdOf(previous) == accountIdOf(next);
    if (!sameAccount) raw->reset();
    if (next.status == AuthStatus::authenticated) raw->signedIn(sameAccount);
  });
  if (ref.read(authProvider).status == AuthStatus::authenticated) raw->scheduleHydrate();
  return notifier;
}

// A movie or series list notifier over the repository provider, with the categories' ordinary
// load after a refresh; an account switch or sign-out empties it at once.
template <typename Notifier, typename RepositoryProvider>
std::unique_ptr<Notifier> makeSessionListNotifier(
    support::state::Ref& ref, const RepositoryProvider& repositories,
    QCoro::Task<void> (*loadCategories)(support::state::ProviderContainer&)) {
  auto& container = ref.container();
  typename Notifier::RepositoryOf repository = [&container, &repositories] {
    return container.read(repositories);
  };
  typename Notifier::ReloadCategories reload = [&container, loadCategories] {
    return loadCategories(container);
  };
  auto notifier = std::make_unique<Notifier>(std::move(repository), std::move(reload));
  auto* raw = notifier.get();
  ref.listen(authProvider, [raw](const std::optional<AuthState>& previous, const AuthState& next) {
    if (accountIdOf(previous) != accountIdOf(next)) raw->reset();
  });
  return notifier;
}

}  // namespace tarvio::frame
