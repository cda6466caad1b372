/*
 * Defines the two log categories under the names filters match.
 */
#include "panel/panel_log.h"

namespace tarvio::panel {

Q_LOGGING_CATEGORY(lcUserAgent, "UserAgent")
Q_LOGGING_CATEGORY(lcPlaybackResolve, "PlaybackResolve")

}  // namespace tarvio::panel
