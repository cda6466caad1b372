/*
 * Builds the home's top-content services and ties the rows to the session. The notifier warms
 * itself from the cache once made, and an account change clears it before anything is loaded for
 * the next account.
 */
#include "frame/home/top_content_providers.h"

#include <memory>

#include <QCoro/QCoroTask>

#include "frame/session/auth_providers.h"
#include "frame/session/auth_state.h"
#include "support/state/ref.h"

namespace tarvio::frame {

using support::state::Ref;

const ServiceProvider<catalogue::TopContentApiClient> topContentApiClientProvider(
    "topContentApiClientProvider",
    [](Ref&) { return std::make_shared<catalogue::TopContentApiClient>(); });

const ServiceProvider<data::TopContentCacheStore> topContentCacheStoreProvider(
    "topContentCacheStoreProvider", [](Ref&) {
      return std::make_shared<data::TopContentCacheStore>(data::TopContentCacheStore::userFolder());
    });

const support::state::StateNotifierProvider<TopContentHomeNotifier> topContentHomeProvider(
    "topContentHomeProvider", [](Ref& ref) {
      auto notifier = std::make_unique<TopContentHomeNotifier>(ref.container());
      // Ownership moves out with the return, but the object's address stays the same, so the
      // listener can keep this pointer.
      auto* raw = notifier.get();
      ref.listen(authProvider,
                 [raw](const std::optional<AuthState>& previous, const AuthState& next) {
                   // Only the account id counts: a change of state within one account keeps its
                   // rows. Going from account 3 to signed out just resets.
                   if (accountIdOf(previous) == accountIdOf(next)) return;
                   raw->reset();  // no previous account's rows under the next one
                   if (next.status == AuthStatus::authenticated) raw->scheduleSessionLoad();
                 });
      raw->scheduleWarm();
      return notifier;
    });

}  // namespace tarvio::frame
