/*
 * Drains the caller's already bound statement into an ordered map, setting aside rows whose
 * columns have the wrong type.
 */
#include "data/local/category_counts.h"

#include "data/local/skipped_cache_rows.h"
#include "support/sqlite/sqlite_error.h"

namespace tarvio::data {

std::map<std::string, std::int64_t> readCategoryCounts(support::sqlite::Statement& select,
                                                       std::string_view table,
                                                       std::int64_t accountId) {
  SkippedCacheRows skipped(table, accountId);
  std::map<std::string, std::int64_t> counts;
  while (select.step()) {
    try {
      // The right side is evaluated first, so a count that throws leaves no zero entry behind; a
      // repeated id keeps its last row's count.
      counts[select.columnText(0)] = select.columnOptionalInt(1).value_or(0);
    } catch (const support::sqlite::SqliteTypeError& e) {
      skipped.add(e.what());
    }
  }
  return counts;
}

}  // namespace tarvio::data
