#pragma once

#include <chrono>

#include "frame/session/account_snapshot.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// How long the summary waits for the device diagnostics (3 s).
extern const support::state::Provider<std::chrono::milliseconds> accountSnapshotDiagnosticsCap;
// The signed-in account's summary; fails with StateError "Not authenticated" without a session.
extern const support::state::FutureProvider<AccountSnapshot> accountSnapshotProvider;

}  // namespace tarvio::frame
