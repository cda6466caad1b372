#pragma once

#include "data/records/tv_experience_settings.h"

namespace tarvio::frame {

// The signed-in account's playback and TV settings; isLoading only before the first load.
struct TvSettingsState {
  data::TvExperienceSettings settings{};
  bool isLoading = true;
};

}  // namespace tarvio::frame
