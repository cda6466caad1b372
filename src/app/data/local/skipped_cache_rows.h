#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/json/document.h"

namespace tarvio::data {

// The unreadable rows one cache read skips (a column of another kind, a JSON text that does not
// parse). Logged once, when the read ends, with the table, the account and the first reason;
// reasons name columns and kinds, never stored values.
class SkippedCacheRows {
 public:
  SkippedCacheRows(std::string_view table, std::int64_t accountId);
  ~SkippedCacheRows();
  SkippedCacheRows(const SkippedCacheRows&) = delete;
  SkippedCacheRows& operator=(const SkippedCacheRows&) = delete;

  void add(std::string_view reason);
  std::size_t count() const { return m_count; }

  // `text` parsed; none, counted as a skipped row, when it is not JSON.
  std::optional<support::json::Document> parse(std::string_view text);

 private:
  std::string_view m_table;  // a fixed table name
  std::int64_t m_accountId;
  std::size_t m_count = 0;
  std::string m_firstReason;
};

}  // namespace tarvio::data
