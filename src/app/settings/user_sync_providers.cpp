/*
 * Wires the sync into the provider container. The options feed the service, the service feeds the
 * notifier, and the notifier gets two callbacks that go back to the container: one looks up the
 * signed-in account, the other reads replaced settings again after a pull. A listener on the
 * sign-in state passes account changes to the notifier. The callbacks hold the container by
 * reference, so it must outlive them.
 */
#include "settings/user_sync_providers.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "frame/common/service_providers.h"
#include "frame/parental/parental_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/settings/settings_providers.h"
#include "settings/user_sync_table_listener.h"
#include "support/state/shared_with.h"

namespace tarvio::settings {

using support::state::ProviderContainer;
using support::state::Ref;

namespace {

// The settings a pulled section replaced are read again, each awaited in turn, in this order.
// The library sections need none: their screens read the tables when they open.
QCoro::Task<void> reloadApplied(ProviderContainer& c, std::vector<std::string> sections) {
  using Reload = QCoro::Task<void> (*)(ProviderContainer&);
  // The order of this table decides the order of the reloads, not the order in which the sections
  // arrive: for "epg_settings", "app_preferences" the preferences are still loaded first. A
  // section missing here is passed over without an error.
  static constexpr std::pair<std::string_view, Reload> kReloads[] = {
      // The received preferences take effect at their next load.
      {"app_preferences",
       [](ProviderContainer& c) { return c.notifier(frame::appPreferencesProvider).loaded(); }},
      {"tv_experience_settings",
       [](ProviderContainer& c) { return c.notifier(frame::tvSettingsProvider).load(); }},
      {"parental_settings",
       [](ProviderContainer& c) { return c.notifier(frame::parentalConfigProvider).load(); }},
      {"user_agent_settings",
       [](ProviderContainer& c) { return c.notifier(frame::userAgentSettingsProvider).load(); }},
      {"epg_settings",
       [](ProviderContainer& c) { return c.notifier(frame::epgSettingsProvider).load(); }},
  };
  for (const auto& [section, reload] : kReloads) {
    if (std::find(sections.begin(), sections.end(), section) == sections.end()) continue;
    auto task = reload(c);
    co_await std::move(task);
  }
}

}  // namespace

const support::state::Provider<UserSyncServiceOptions> userSyncOptionsProvider(
    "userSyncOptionsProvider", [](Ref&) { return UserSyncServiceOptions{}; });

// The service takes the database and the store by reference, so both shared pointers are handed
// over along with it; neither may go away before the service.
const support::state::Provider<std::shared_ptr<UserSyncService>> userSyncServiceProvider(
    "userSyncServiceProvider", [](Ref& ref) {
      auto database = ref.watch(frame::databaseHelperProvider);
      auto store = ref.watch(frame::secureStoreProvider);
      return support::state::sharedWith(
          std::make_unique<UserSyncService>(*database, *store, ref.watch(userSyncOptionsProvider)),
          database, store);
    });

const support::state::StateNotifierProvider<UserSyncNotifier> userSyncProvider(
    "userSyncProvider", [](Ref& ref) {
      auto& container = ref.container();
      auto service = ref.watch(userSyncServiceProvider);
      auto store = ref.watch(frame::secureStoreProvider);
      // Looked up at each call, so a sync uses the account signed in at that moment and not the
      // one present when the notifier was made.
      UserSyncNotifier::AccountId accountId = [&container] {
        return frame::accountIdOf(container.read(frame::authProvider));
      };
      UserSyncNotifier::ReloadApplied reload = [&container](std::vector<std::string> sections) {
        return reloadApplied(container, std::move(sections));
      };
      auto notifier = std::make_unique<UserSyncNotifier>(service, *store, std::move(accountId),
                                                         std::move(reload));
      auto* raw = notifier.get();
      const auto life = notifier->lifeToken();
      // Binds an account that is already signed in, without waiting for the listener below to hear
      // a change.
      if (const auto signedIn = frame::accountIdOf(container.read(frame::authProvider))) {
        raw->accountChanged(signedIn);
      }
      ref.listen(frame::authProvider, [raw, life](const std::optional<frame::AuthState>& previous,
                                                  const frame::AuthState& next) {
        // The listener holds a plain pointer, so this test must come before any use of it.
        if (life.expired()) return;
        const auto before = frame::accountIdOf(previous);
        const auto after = frame::accountIdOf(next);
        // Any state with an account is passed on, even when the id is the same as before. A state
        // without one counts as a sign-out only if the previous state had an account; none to none
        // does nothing.
        if (after) {
          raw->accountChanged(after);
        } else if (before) {
          raw->accountChanged(std::nullopt);
        }
      });
      return notifier;
    });

void attachUserSync(ProviderContainer& container) {
  // Called for its effect: making the notifier binds the signed-in account. It comes before the
  // table listener, because a push scheduled with no bound account is dropped when its timer
  // fires.
  container.notifier(userSyncProvider);
  UserSyncTableListener::installProcessWide(container.read(userSyncServiceProvider));
}

}  // namespace tarvio::settings
