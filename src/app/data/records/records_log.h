#pragma once

#include <QLoggingCategory>

namespace tarvio::data {

// Panel records skipped by the list readers.
Q_DECLARE_LOGGING_CATEGORY(lcRecords)
// Seasons and episodes skipped, and failed parses, of the series information.
Q_DECLARE_LOGGING_CATEGORY(lcSeriesInfoParser)

}  // namespace tarvio::data
