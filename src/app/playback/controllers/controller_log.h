#pragma once

#include <QLoggingCategory>

namespace tarvio::playback {

// Developer-log names of the player controllers.
Q_DECLARE_LOGGING_CATEGORY(lcFastZap)
Q_DECLARE_LOGGING_CATEGORY(lcBackendSwitch)
Q_DECLARE_LOGGING_CATEGORY(lcLiveAutoQuality)
Q_DECLARE_LOGGING_CATEGORY(lcCatchup)
Q_DECLARE_LOGGING_CATEGORY(lcChannelPreview)

}  // namespace tarvio::playback
