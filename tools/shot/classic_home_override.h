#pragma once

#include "support/state/provider_override.h"

namespace tarvio::shot {

// The home route's version test answering no: the classic home on "/home" (--classic-home).
support::state::ProviderOverride classicHomeOverride();

}  // namespace tarvio::shot
