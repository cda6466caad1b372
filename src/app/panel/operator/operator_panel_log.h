#pragma once

#include <QLoggingCategory>

namespace tarvio::panel {

// User-data sync and route catalogue transport of the operator panel.
Q_DECLARE_LOGGING_CATEGORY(lcPanelSync)
// Per-stream upstream address lookups.
Q_DECLARE_LOGGING_CATEGORY(lcPanelContent)
Q_DECLARE_LOGGING_CATEGORY(lcDeviceIdentity)

}  // namespace tarvio::panel
