#pragma once

#include "support/state/future_provider.h"

namespace tarvio::frame {

// The version gates of the cinema shell as state: each completes with the running build's
// answer; readers count one that is still loading or failed as off (deviceFlag).
extern const support::state::FutureProvider<bool> cosmicHomeEnabledProvider;
extern const support::state::FutureProvider<bool> cinemaBackdropEnabledProvider;
extern const support::state::FutureProvider<bool> cosmicShellBackdropEnabledProvider;

}  // namespace tarvio::frame
