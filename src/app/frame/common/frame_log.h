#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFrameSettings)

// The start-up run, one line a phase.
Q_DECLARE_LOGGING_CATEGORY(lcBootstrap)
// The content warm-up of a signed-in start.
Q_DECLARE_LOGGING_CATEGORY(lcStartupWarmup)
// Sign-in and session restore failures, redacted.
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
// The home's continue picks: a repository step that failed.
Q_DECLARE_LOGGING_CATEGORY(lcHomeLastActivity)
// Whether the catalogue is on the device, and its first store.
Q_DECLARE_LOGGING_CATEGORY(lcStartupCatalogCache)
