#include "data/data_log.h"

namespace tarvio::data {

Q_LOGGING_CATEGORY(lcSqlite, "SQLite")

}  // namespace tarvio::data
