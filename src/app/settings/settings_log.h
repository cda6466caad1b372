/*
 * Declares the lcParental logging category for sources that log to it.
 */
#pragma once

#include <QLoggingCategory>

namespace tarvio::settings {

Q_DECLARE_LOGGING_CATEGORY(lcParental)

}  // namespace tarvio::settings
