/*
 * Defines the logging category that the surfaces write their warnings to.
 */
#include "playback/surfaces/surfaces_log.h"

namespace tarvio::playback {

Q_LOGGING_CATEGORY(lcVideoSurface, "VideoSurface")

}  // namespace tarvio::playback
