#pragma once

#include <memory>
#include <vector>

#include "panel/backend/backend_device_telemetry.h"
#include "panel/backend/backend_telemetry_stats.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// The recorder the players write their start times to: the one of the players' default runtime
// (tests put one over their own database).
extern const support::state::Provider<std::shared_ptr<panel::BackendDeviceTelemetry>>
    backendDeviceTelemetryRecorderProvider;
// The recorder, kept configured with the account, the active backend, the selector's scores and
// the adaptive switch.
extern const support::state::Provider<std::shared_ptr<panel::BackendDeviceTelemetry>>
    backendDeviceTelemetryProvider;
// One row per backend of the selector's list (and per backend with samples), best combined
// score first, equal scores by label. Empty without a session.
extern const support::state::FutureProvider<std::vector<panel::BackendTelemetryStats>>
    backendTelemetryStatsProvider;

}  // namespace tarvio::frame
