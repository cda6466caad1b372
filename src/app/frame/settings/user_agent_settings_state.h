#pragma once

#include <optional>
#include <string>

#include "data/options/user_agent_mode.h"

namespace tarvio::frame {

// The HTTP client identity the settings screen shows.
struct UserAgentSettingsState {
  data::UserAgentMode mode = data::UserAgentMode::automatic;
  std::optional<std::string> customValue{};
  bool isLoaded = false;
  bool isSaving = false;
  // Why the last save did not take the asked value (a refused custom value).
  std::optional<std::string> message{};

  bool operator==(const UserAgentSettingsState&) const = default;
};

}  // namespace tarvio::frame
