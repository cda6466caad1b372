/*
 * Defines the logging categories the frame's sources share; each string is the name that logging
 * filter rules match.
 */
#include "frame/common/frame_log.h"

Q_LOGGING_CATEGORY(lcFrameSettings, "FrameSettings")
Q_LOGGING_CATEGORY(lcBootstrap, "Bootstrap")
Q_LOGGING_CATEGORY(lcAuth, "Auth")
Q_LOGGING_CATEGORY(lcStartupWarmup, "StartupWarmup")
Q_LOGGING_CATEGORY(lcHomeLastActivity, "HomeLastActivity")
Q_LOGGING_CATEGORY(lcStartupCatalogCache, "StartupCatalogCache")
