/*
 * Counts the rows a cache read had to pass over and reports them in a single warning from the
 * destructor, so an object should live exactly as long as its read.
 */
#include "data/local/skipped_cache_rows.h"

#include "data/data_log.h"
#include "support/json/json_error.h"

namespace tarvio::data {

SkippedCacheRows::SkippedCacheRows(std::string_view table, std::int64_t accountId)
    : m_table(table), m_accountId(accountId) {}

SkippedCacheRows::~SkippedCacheRows() {
  if (m_count == 0) return;
  // A destructor is noexcept by default, so an exception leaving it would end the program.
  try {
    qCWarning(lcCache).noquote() << "skipped" << m_count << "unreadable row(s) of"
                                 << QByteArrayView(m_table) << "for account" << m_accountId << "-"
                                 << QString::fromStdString(m_firstReason);
  } catch (...) {
    // Logging never fails a read.
  }
}

void SkippedCacheRows::add(std::string_view reason) {
  // The count is tested before it grows, so later reasons raise it without replacing the first.
  if (m_count++ == 0) m_firstReason = reason;
}

std::optional<support::json::Document> SkippedCacheRows::parse(std::string_view text) {
  try {
    return support::json::Document::parse(text);
  } catch (const support::json::JsonParseError& e) {
    add(e.what());
    return std::nullopt;
  }
}

}  // namespace tarvio::data
