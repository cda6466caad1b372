#pragma once

#include <QLoggingCategory>

namespace tarvio::panel {

// Log areas of the adaptive backend choice and the route catalogue.
Q_DECLARE_LOGGING_CATEGORY(lcBackendHealth)
Q_DECLARE_LOGGING_CATEGORY(lcBackendSelector)
Q_DECLARE_LOGGING_CATEGORY(lcBackendScore)
Q_DECLARE_LOGGING_CATEGORY(lcBackendSwitch)
Q_DECLARE_LOGGING_CATEGORY(lcBackendTelemetry)
Q_DECLARE_LOGGING_CATEGORY(lcBackendStartup)
Q_DECLARE_LOGGING_CATEGORY(lcBackendZap)
Q_DECLARE_LOGGING_CATEGORY(lcBackendPerformance)
Q_DECLARE_LOGGING_CATEGORY(lcRouteCatalog)
Q_DECLARE_LOGGING_CATEGORY(lcRouteCatalogSync)

}  // namespace tarvio::panel
