/*
 * Wires the DAOs and notifiers of the settings pages together. The TV settings depend on the
 * signed-in account, so their notifier gets a way to ask for the current account id and is told to
 * reload when that id changes. The other notifiers here need only their DAO or service.
 */
#include "frame/settings/settings_providers.h"

#include "frame/session/auth_providers.h"
#include "support/coro/life_token.h"
#include "support/state/shared_with.h"

namespace tarvio::frame {

using support::state::Ref;
using support::state::sharedWith;

const ServiceProvider<data::TvSettingsDao> tvSettingsDaoProvider(
    "tvSettingsDaoProvider", [](Ref& ref) {
      auto db = ref.watch(databaseHelperProvider);
      return sharedWith(std::make_unique<data::TvSettingsDao>(*db), db);
    });

const ServiceProvider<data::EpgSettingsDao> epgSettingsDaoProvider(
    "epgSettingsDaoProvider", [](Ref& ref) {
      auto db = ref.watch(databaseHelperProvider);
      return sharedWith(std::make_unique<data::EpgSettingsDao>(*db), db);
    });

const support::state::StateNotifierProvider<TvSettingsNotifier> tvSettingsProvider(
    "tvSettingsProvider", [](Ref& ref) {
      auto& container = ref.container();
      // Reads authProvider at each call, so the notifier gets the account of that moment, not the
      // one at creation. The container is captured by reference and must outlive the callback.
      TvSettingsNotifier::AccountId accountId = [&container] {
        return accountIdOf(container.read(authProvider));
      };
      auto notifier = std::make_unique<TvSettingsNotifier>(
          ref.watch(tvSettingsDaoProvider), std::move(accountId),
          playback::PlaybackBufferNative::instance());
      // Taken before the notifier is handed over on return. The raw pointer does not own it, so
      // the listener checks `life` before using it.
      auto* raw = notifier.get();
      support::LifeToken::Watch life = notifier->lifeToken();
      ref.listen(authProvider,
                 [raw, life](const std::optional<AuthState>& previous, const AuthState& next) {
                   if (life.expired()) return;
                   const auto before = accountIdOf(previous);
                   // Only a different account id causes a reload; an auth change that keeps the
                   // same account does not.
                   if (before != accountIdOf(next)) raw->reload();
                 });
      return notifier;
    });

const support::state::StateNotifierProvider<EpgSettingsNotifier> epgSettingsProvider(
    "epgSettingsProvider", [](Ref& ref) {
      return std::make_unique<EpgSettingsNotifier>(ref.watch(epgSettingsDaoProvider),
                                                   ref.watch(xmltvServiceProvider));
    });

const support::state::StateNotifierProvider<UserAgentSettingsNotifier> userAgentSettingsProvider(
    "userAgentSettingsProvider", [](Ref& ref) {
      return std::make_unique<UserAgentSettingsNotifier>(ref.watch(userAgentServiceProvider));
    });

// Nothing calls load() here, so the switch stays marked as not loaded until a reader of this
// provider does.
const support::state::StateNotifierProvider<AlphabeticalSortNotifier> alphabeticalSortProvider(
    "alphabeticalSortProvider", [](Ref& ref) {
      return std::make_unique<AlphabeticalSortNotifier>(ref.watch(appSettingsDaoProvider));
    });

}  // namespace tarvio::frame
