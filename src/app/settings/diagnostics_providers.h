#pragma once

#include "frame/device/device_diagnostics_info.h"
#include "support/state/future_provider.h"

namespace tarvio::settings {

// The app-information screen's own device record: collected with the playback User-Agent the
// User-Agent service resolves now.
extern const support::state::FutureProvider<frame::DeviceDiagnosticsInfo>
    diagnosticsDeviceRecordProvider;

}  // namespace tarvio::settings
