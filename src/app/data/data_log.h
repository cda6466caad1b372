#pragma once

#include <QLoggingCategory>

namespace tarvio::data {

Q_DECLARE_LOGGING_CATEGORY(lcSqlite)
Q_DECLARE_LOGGING_CATEGORY(lcBootstrap)
// Cached rows the catalogue caches skip as unreadable.
Q_DECLARE_LOGGING_CATEGORY(lcCache)
// Parental control events.
Q_DECLARE_LOGGING_CATEGORY(lcParental)

}  // namespace tarvio::data
