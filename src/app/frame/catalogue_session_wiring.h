#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "frame/auth_providers.h"
#include "frame/auth_state.h"
#include "support/state/ref.h"

namespace tarvio::frame {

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

// A list notifier that an account switch or sign-out empties at once.
template <typename Notifier>
void resetOnAccountChange(support::state::Ref& ref, Notifier* notifier) {
  ref.listen(authProvider,
             [notifier](const std::optional<AuthState>& previous, const AuthState& next) {
               if (accountIdOf(previous) != accountIdOf(next)) notifier->reset();
             });
}

}  // namespace tarvio::frame
