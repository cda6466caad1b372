#pragma once

#include <vector>

#include <QString>

#include "support/state/provider_override.h"

namespace tarvio::shot {

// The cinema shell's version gates answering for another version (--app-version): the looks
// of a build that is not this one, e.g. "30.0" with every gate off.
std::vector<support::state::ProviderOverride> versionGateOverrides(const QString& version);

}  // namespace tarvio::shot
