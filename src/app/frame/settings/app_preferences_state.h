#pragma once

#include "data/records/app_preferences.h"

namespace tarvio::frame {

// The device's one preferences record; isLoading only until the first load has published.
struct AppPreferencesState {
  data::AppPreferences preferences{};
  bool isLoading = true;

  bool operator==(const AppPreferencesState&) const = default;
};

}  // namespace tarvio::frame
