/*
 * Declares the log categories so that several sources can share them.
 */
#pragma once

#include <QLoggingCategory>

namespace tarvio::panel {

Q_DECLARE_LOGGING_CATEGORY(lcUserAgent)
Q_DECLARE_LOGGING_CATEGORY(lcPlaybackResolve)

}  // namespace tarvio::panel
