/*
 * Counts skipped elements and logs the first few as they come, leaving the total to the
 * destructor. The record name is held as a view and read again there, so its text must outlive the
 * log.
 */
#include "data/records/record_skip_log.h"

namespace tarvio::data {

RecordSkipLog::~RecordSkipLog() {
  // Five skips end silently; seven add one line giving 7 as the total.
  if (m_count <= kLogged) return;
  qCWarning(m_category).noquote() << "skipped" << m_count << QByteArrayView(m_recordName)
                                  << "elements of one answer in all; the first" << kLogged
                                  << "are logged";
}

void RecordSkipLog::skip(std::size_t index, std::string_view reason, std::string_view detail) {
  // Counts before comparing, so unlogged skips still reach the total and cost no message building.
  if (++m_count > kLogged) return;
  QByteArray why(reason.data(), static_cast<qsizetype>(reason.size()));
  why.append(detail.data(), static_cast<qsizetype>(detail.size()));
  qCWarning(m_category).noquote() << "skip" << QByteArrayView(m_recordName) << "at index" << index
                                  << "-" << why;
}

void RecordSkipLog::skip(std::string_view reason) {
  if (++m_count > kLogged) return;
  // Joined beforehand because the stream puts a blank between items, which would separate the name
  // from its colon.
  const QByteArray name(m_recordName.data(), static_cast<qsizetype>(m_recordName.size()));
  qCWarning(m_category).noquote() << "skip" << name + ':' << QByteArrayView(reason);
}

}  // namespace tarvio::data
