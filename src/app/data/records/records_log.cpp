#include "data/records/records_log.h"

namespace tarvio::data {

Q_LOGGING_CATEGORY(lcRecords, "Records")
Q_LOGGING_CATEGORY(lcSeriesInfoParser, "SeriesInfoParser")

void logSkippedRecord(std::string_view recordName, std::size_t index, std::string_view reason) {
  qCWarning(lcRecords).noquote() << "skip" << QByteArrayView(recordName) << "at index" << index
                                 << "-" << QByteArrayView(reason);
}

}  // namespace tarvio::data
