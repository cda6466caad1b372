#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/local/parental_settings_dao.h"
#include "frame/common/service_providers.h"
#include "frame/parental/parental_config_notifier.h"
#include "frame/parental/parental_pin_guard.h"
#include "frame/parental/parental_session_notifier.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The parental settings store over the one database owner.
extern const ServiceProvider<data::ParentalSettingsDao> parentalSettingsDaoProvider;
// Wrong PINs in a row, for the life of the container.
extern const ServiceProvider<ParentalPinGuard> parentalPinGuardProvider;
// The unlock session, for the life of the container; a sign-out or another account locks it.
extern const support::state::StateNotifierProvider<ParentalSessionNotifier> parentalSessionProvider;
// The signed-in account's parental settings, reloaded on every account change.
extern const support::state::StateNotifierProvider<ParentalConfigNotifier> parentalConfigProvider;
// How long a gate asked while the settings load waits for them (2 s; tests shorten it).
extern const support::state::Provider<std::chrono::milliseconds> parentalLoadWaitProvider;

// The signed-in account's settings once loaded, waiting for a load still running (at most
// parentalLoadWaitProvider); none when the load failed or took longer. The defaults of a load
// still running never count.
QCoro::Task<std::optional<data::ParentalConfig>> loadedParentalConfig(
    support::state::ProviderContainer& c);

}  // namespace tarvio::frame
