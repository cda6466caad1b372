/*
 * Defines the logging categories of the record readers; the quoted names are the ones Qt's logging
 * rules match.
 */
#include "data/records/records_log.h"

namespace tarvio::data {

Q_LOGGING_CATEGORY(lcRecords, "Records")
Q_LOGGING_CATEGORY(lcSeriesInfoParser, "SeriesInfoParser")

}  // namespace tarvio::data
