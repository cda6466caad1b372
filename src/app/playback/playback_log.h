/*
 * Declares the logging categories that playback code passes to Qt's categorised logging macros,
 * such as qCInfo.
 */
#pragma once

#include <QLoggingCategory>

namespace tarvio::playback {

Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
Q_DECLARE_LOGGING_CATEGORY(lcPlaybackRegistry)
Q_DECLARE_LOGGING_CATEGORY(lcPerf)
Q_DECLARE_LOGGING_CATEGORY(lcDesktopLiveRecovery)
Q_DECLARE_LOGGING_CATEGORY(lcStreamWatchdogBinding)

}  // namespace tarvio::playback
