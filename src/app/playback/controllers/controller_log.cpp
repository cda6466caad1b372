/*
 * Defines the logging categories of the player controllers; the quoted names are what Qt's filter
 * rules match.
 */
#include "playback/controllers/controller_log.h"

namespace tarvio::playback {

Q_LOGGING_CATEGORY(lcFastZap, "FastZap")
Q_LOGGING_CATEGORY(lcBackendSwitch, "BackendSwitch")
Q_LOGGING_CATEGORY(lcLiveAutoQuality, "LiveAutoQuality")
Q_LOGGING_CATEGORY(lcCatchup, "Catchup")
Q_LOGGING_CATEGORY(lcChannelPreview, "ChannelPreview")

}  // namespace tarvio::playback
