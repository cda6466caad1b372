/*
 * Defines the data layer's logging categories; Qt filter rules address them by these names.
 */
#include "data/data_log.h"

namespace tarvio::data {

Q_LOGGING_CATEGORY(lcSqlite, "SQLite")
Q_LOGGING_CATEGORY(lcBootstrap, "Bootstrap")
Q_LOGGING_CATEGORY(lcCache, "SQLite.cache")
Q_LOGGING_CATEGORY(lcParental, "Parental")

}  // namespace tarvio::data
