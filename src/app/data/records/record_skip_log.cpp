#include "data/records/record_skip_log.h"

#include "data/records/records_log.h"

namespace tarvio::data {

RecordSkipLog::~RecordSkipLog() {
  if (m_count <= kLogged) return;
  qCWarning(lcRecords).noquote() << "skipped" << m_count << QByteArrayView(m_recordName)
                                 << "elements of one list in all; the first" << kLogged
                                 << "are logged";
}

void RecordSkipLog::skip(std::size_t index, std::string_view reason, std::string_view detail) {
  if (++m_count > kLogged) return;
  QByteArray why(reason.data(), static_cast<qsizetype>(reason.size()));
  why.append(detail.data(), static_cast<qsizetype>(detail.size()));
  qCWarning(lcRecords).noquote() << "skip" << QByteArrayView(m_recordName) << "at index" << index
                                 << "-" << why;
}

}  // namespace tarvio::data
