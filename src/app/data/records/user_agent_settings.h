#pragma once

#include <optional>
#include <string>

#include "data/options/user_agent_mode.h"

namespace tarvio::data {

// The stored User-Agent choice and the switch that sorts catalogue lists by name: the single
// row of user_agent_settings. The custom value is kept exactly as the user gave it.
struct UserAgentSettings {
  UserAgentMode mode = UserAgentMode::automatic;
  std::optional<std::string> customValue;
  bool alphabeticalSort = false;

  bool operator==(const UserAgentSettings&) const = default;
};

}  // namespace tarvio::data
