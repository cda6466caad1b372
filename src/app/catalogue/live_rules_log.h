#pragma once

#include <QLoggingCategory>

namespace tarvio::catalogue {

// The live channel rules: settings entries that cannot be used.
Q_DECLARE_LOGGING_CATEGORY(lcLiveRules)

}  // namespace tarvio::catalogue
