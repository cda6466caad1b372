#pragma once

#include <QLoggingCategory>
#include <cstddef>
#include <string_view>

namespace tarvio::data {

// Panel records skipped by the list readers.
Q_DECLARE_LOGGING_CATEGORY(lcRecords)
// Seasons and episodes skipped, and failed parses, of the series information.
Q_DECLARE_LOGGING_CATEGORY(lcSeriesInfoParser)

// One unreadable element of a panel list; `reason` names the key and kinds, never a value.
void logSkippedRecord(std::string_view recordName, std::size_t index, std::string_view reason);

}  // namespace tarvio::data
