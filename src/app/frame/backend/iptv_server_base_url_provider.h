#pragma once

#include <optional>
#include <string>

#include "support/state/provider.h"

namespace tarvio::frame {

// The base address the repositories and players use for the signed-in account; none while
// signed out. With adaptive selection off the account's own server, else the selector's active
// backend.
extern const support::state::Provider<std::optional<std::string>> iptvServerBaseUrlProvider;

}  // namespace tarvio::frame
