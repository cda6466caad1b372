/*
 * Defines the playback logging categories, each with the name that Qt's logging filter rules match
 * on.
 */
#include "playback/playback_log.h"

namespace tarvio::playback {

Q_LOGGING_CATEGORY(lcPlayback, "Playback")
Q_LOGGING_CATEGORY(lcPlaybackRegistry, "PlaybackRegistry")
Q_LOGGING_CATEGORY(lcPerf, "Perf")
Q_LOGGING_CATEGORY(lcDesktopLiveRecovery, "DesktopLiveRecovery")
Q_LOGGING_CATEGORY(lcStreamWatchdogBinding, "StreamWatchdogBinding")

}  // namespace tarvio::playback
