#pragma once

#include <QLoggingCategory>

namespace tarvio::data {

Q_DECLARE_LOGGING_CATEGORY(lcSqlite)

}  // namespace tarvio::data
