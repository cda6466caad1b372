#pragma once

#include <QLoggingCategory>

namespace tarvio::data {

Q_DECLARE_LOGGING_CATEGORY(lcSqlite)
Q_DECLARE_LOGGING_CATEGORY(lcBootstrap)

}  // namespace tarvio::data
