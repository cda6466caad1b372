/*
 * Defines the logging categories that the backend and route code writes to, giving each a fixed
 * text name by which Qt's logging rules can switch its output on or off.
 */
#include "panel/backend/backend_log.h"

namespace tarvio::panel {

Q_LOGGING_CATEGORY(lcBackendHealth, "BackendHealth")
Q_LOGGING_CATEGORY(lcBackendSelector, "BackendSelector")
Q_LOGGING_CATEGORY(lcBackendScore, "BackendScore")
Q_LOGGING_CATEGORY(lcBackendSwitch, "BackendSwitch")
Q_LOGGING_CATEGORY(lcBackendTelemetry, "BackendTelemetry")
Q_LOGGING_CATEGORY(lcBackendStartup, "BackendStartup")
Q_LOGGING_CATEGORY(lcBackendZap, "BackendZap")
Q_LOGGING_CATEGORY(lcBackendPerformance, "BackendPerformance")
Q_LOGGING_CATEGORY(lcRouteCatalog, "RouteCatalog")
Q_LOGGING_CATEGORY(lcRouteCatalogSync, "RouteCatalogSync")

}  // namespace tarvio::panel
