#pragma once

#include "data/records/app_preferences.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The application preferences the root application follows (theme, mode, UI language). A least
// form: the defaults until the preferences notifier loads and saves them.
extern const support::state::StateProvider<data::AppPreferences> appPreferencesProvider;

}  // namespace tarvio::frame
