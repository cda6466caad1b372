#pragma once

#include <QLoggingCategory>

namespace tarvio::data {

// Loading of the operator settings file: missing values, dropped entries.
Q_DECLARE_LOGGING_CATEGORY(lcOperatorSettings)
// Addresses dropped from the operator's answers (update packages, rollback packages).
Q_DECLARE_LOGGING_CATEGORY(lcOperatorAnswers)
// The top-content cache files.
Q_DECLARE_LOGGING_CATEGORY(lcTopContent)

}  // namespace tarvio::data
