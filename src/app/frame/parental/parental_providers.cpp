/*
 * Wires the parental services to the database, the clock and the session, and offers a bounded
 * wait for the loaded settings. The unlock session and the settings each listen for account
 * changes: one is cleared, the other reloaded. The settings notifier reaches the unlock session
 * only through a callback, and both PIN checks and dialogs can share the one guard provided here.
 */
#include "frame/parental/parental_providers.h"

#include <optional>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "frame/session/auth_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/wakeup.h"
#include "support/state/provider_container.h"
#include "support/state/shared_with.h"

namespace tarvio::frame {

using support::state::Ref;
using support::state::sharedWith;

const ServiceProvider<data::ParentalSettingsDao> parentalSettingsDaoProvider(
    "parentalSettingsDaoProvider", [](Ref& ref) {
      auto db = ref.watch(databaseHelperProvider);
      const support::Clock* clock = ref.watch(clockProvider);
      // The DAO is built on the object db points to, so db is handed over together with it.
      return sharedWith(std::make_unique<data::ParentalSettingsDao>(*db, *clock), db);
    });

const ServiceProvider<ParentalPinGuard> parentalPinGuardProvider(
    "parentalPinGuardProvider",
    [](Ref& ref) { return std::make_shared<ParentalPinGuard>(*ref.watch(clockProvider)); });

const support::state::StateNotifierProvider<ParentalSessionNotifier> parentalSessionProvider(
    "parentalSessionProvider", [](Ref& ref) {
      auto notifier = std::make_unique<ParentalSessionNotifier>(*ref.watch(clockProvider));
      auto* raw = notifier.get();
      // An unlock granted with one account's PIN never opens another account's content.
      ref.listen(authProvider,
                 [raw](const std::optional<AuthState>& previous, const AuthState& next) {
                   const auto before = accountIdOf(previous);
                   // Going from account 7 to 8 or to signed out clears the unlock. A first sign-in
                   // does not, as there was no account before it.
                   if (before && before != accountIdOf(next)) raw->clear();
                 });
      return notifier;
    });

const support::state::StateNotifierProvider<ParentalConfigNotifier> parentalConfigProvider(
    "parentalConfigProvider", [](Ref& ref) {
      auto& container = ref.container();
      // The id is looked up at each call, so the same notifier serves one account after another.
      // Both callbacks hold the container by reference, so it must outlive the notifier.
      ParentalConfigNotifier::AccountId accountId = [&container] {
        return accountIdOf(container.read(authProvider));
      };
      ParentalConfigNotifier::ClearSession clear = [&container] {
        container.notifier(parentalSessionProvider).clear();
      };
      auto notifier = std::make_unique<ParentalConfigNotifier>(
          ref.watch(parentalSettingsDaoProvider), std::move(accountId),
          ref.watch(parentalPinGuardProvider), std::move(clear));
      auto* raw = notifier.get();
      std::weak_ptr<int> life = notifier->lifeToken();
      ref.listen(authProvider,
                 [raw, life](const std::optional<AuthState>& previous, const AuthState& next) {
                   // Checked before raw is used, since the pointer alone cannot tell whether the
                   // notifier still exists.
                   if (life.expired()) return;
                   if (accountIdOf(previous) != accountIdOf(next)) raw->reload();
                 });
      return notifier;
    });

const support::state::Provider<std::chrono::milliseconds> parentalLoadWaitProvider(
    "parentalLoadWaitProvider", [](Ref&) { return std::chrono::milliseconds(2000); });

// Returns the settings at once if they are loaded, and otherwise waits for the load or the time
// limit, whichever comes first. An empty result means that the settings are unknown, after a
// failed read or a wait that ran out; callers must not take it for the default settings.
QCoro::Task<std::optional<data::ParentalConfig>> loadedParentalConfig(
    support::state::ProviderContainer& c) {
  ParentalConfigState state = c.read(parentalConfigProvider);
  if (state.isLoading) {
    // Shared by the listener and the timer, so either of them can end the single wait below.
    auto wakeup = std::make_shared<support::Wakeup>();
    // The subscription has to stay in a local variable to last through the wait. Nothing suspends
    // between the first read and this line, so no change on the UI thread slips in between.
    auto subscription =
        c.listen(parentalConfigProvider, [wakeup](const auto&, const ParentalConfigState& next) {
          if (!next.isLoading) wakeup->notify();
        });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [wakeup] { wakeup->notify(); });
    timer.start(c.read(parentalLoadWaitProvider));
    co_await *wakeup;
    // Read again because the wakeup does not say which side fired. If the 2000 ms ran out first,
    // isLoading is still true and the result is empty.
    state = c.read(parentalConfigProvider);
  }
  if (state.isLoading || state.loadFailed) co_return std::nullopt;
  co_return state.config;
}

}  // namespace tarvio::frame
