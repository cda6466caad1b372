#include "data/local/catalogue_cache_drop.h"

#include <string>

#include "support/sqlite/transaction.h"

namespace tarvio::data {

void CatalogueCacheDrop::clearAccount(support::sqlite::Database& db, std::int64_t accountId) {
  support::sqlite::Transaction transaction(db, support::sqlite::TransactionKind::immediate);
  for (const auto table : kTables) {
    // Table names are the fixed list above; only the account id is bound.
    db.execute("DELETE FROM " + std::string(table) + " WHERE account_id = ?", accountId);
  }
  transaction.commit();
}

}  // namespace tarvio::data
