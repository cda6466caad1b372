#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "support/sqlite/statement.h"

namespace tarvio::data {

// Reads every row of `select`, a bound query of (category id, count) of one account's cache
// rows, into category id → count; a missing count reads as 0 and unreadable rows are skipped and
// logged under `table`.
std::map<std::string, std::int64_t> readCategoryCounts(support::sqlite::Statement& select,
                                                       std::string_view table,
                                                       std::int64_t accountId);

}  // namespace tarvio::data
