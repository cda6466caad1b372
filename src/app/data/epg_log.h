#pragma once

#include <QLoggingCategory>

namespace tarvio::data {

// The programme guide: its caches, the XMLTV loads and the guide repository.
Q_DECLARE_LOGGING_CATEGORY(lcEpg)

}  // namespace tarvio::data
