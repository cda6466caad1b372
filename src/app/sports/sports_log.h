#pragma once

#include <QLoggingCategory>

namespace tarvio::sports {

// The sports hub's diagnostics, each line "[" + tag + "] " + message.
Q_DECLARE_LOGGING_CATEGORY(lcSportHub)

}  // namespace tarvio::sports
