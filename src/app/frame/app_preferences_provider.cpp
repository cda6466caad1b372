/*
 * Defines the shared preferences state, which starts out as default-constructed preferences.
 */
#include "frame/app_preferences_provider.h"

namespace tarvio::frame {

const support::state::StateProvider<data::AppPreferences> appPreferencesProvider(
    "appPreferencesProvider", data::AppPreferences{});

}  // namespace tarvio::frame
