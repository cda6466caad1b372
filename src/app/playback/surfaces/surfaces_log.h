#pragma once

#include <QLoggingCategory>

namespace tarvio::playback {

// Video surfaces: render-context creation and failures, attach schedule.
Q_DECLARE_LOGGING_CATEGORY(lcVideoSurface)

}  // namespace tarvio::playback
